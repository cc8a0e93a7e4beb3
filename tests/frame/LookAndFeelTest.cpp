/*
 * Checks how a state number, broadcast under the look-and-feel event name, becomes the state
 * colour of a visual manager and of the widgets attached to it. The mapping from number to colour
 * is checked by direct calls. The fixture then joins a host, the look-and-feel observer, a probe
 * and a redraw counter to one manager. Its tests raise events, may look at the manager while the
 * change is still pending, then deliver the posted events and look again.
 */
#include "frame/AppLookAndFeel.h"

#include "host/AppImpl.h"
#include "host/IObserverEvent.h"
#include "pack/VisualManager.h"
#include "pellux/VisualThemeManager.h"

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {
const QColor kPurple = QColor::fromRgb(104, 33, 122);
const QString kLookAndFeel = QString::fromUtf16(Events::kLookAndFeel);

TEST(LookAndFeelColours, EveryStateHasItsColour)
{
    struct Case
    {
        quint32 state;
        QColor colour;
    };
    // States 0 and 1 share an accent, as do 4 and 5. The tested values above 6 all give the purple
    // of state 2, up to the largest quint32, so an unknown state still has a colour.
    const Case cases[] = {
        {0, VisualManager::accentColor(0)},
        {1, VisualManager::accentColor(0)},
        {2, kPurple},
        {3, VisualManager::accentColor(2)},
        {4, VisualManager::accentColor(8)},
        {5, VisualManager::accentColor(8)},
        {6, VisualManager::accentColor(4)},
        {7, kPurple},
        {1000, kPurple},
        {0xFFFFFFFFu, kPurple},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(CAppLookAndFeel::ColorOfState(c.state), c.colour);
    }
}

// Guards the other tests: if two accents were equal, a wrong mapping could pass unnoticed. Purple
// and four accents make 5 set entries. The mask drops the alpha byte, leaving 104, 33, 122 as
// 0x68, 0x21, 0x7A.
TEST(LookAndFeelColours, AccentsAndPurpleAreDistinct)
{
    QSet<QRgb> colours{kPurple.rgb()};
    for (int accent : {0, 2, 4, 8})
        colours.insert(VisualManager::accentColor(accent).rgb());
    EXPECT_EQ(colours.size(), 5);
    EXPECT_EQ(kPurple.rgb() & 0xFFFFFF, 0x68217Au);
}

// Records the state colour at the moment the broadcast reaches it, after the
// look-and-feel object (names are visited in ascending order).
class ColourProbe : public ISubjectEvent
{
public:
    explicit ColourProbe(const VisualManager &manager) : m_manager(manager) {}
    // The event is ignored, so each broadcast that reaches the probe adds one entry, whatever its
    // name or type.
    void OnEvent(IObserverEvent *) override { seen.append(m_manager.stateColor()); }
    QList<QColor> seen;

private:
    const VisualManager &m_manager;
};

class LookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.RegisterObserver(kLookAndFeel, &m_lookAndFeel);
        m_host.RegisterObserver(QStringLiteral("ZZ.Probe"), &m_probe);
    }

    void raise(quint32 state, const QString &name = kLookAndFeel)
    {
        CUnsignedEvent event(name, &state);
        m_host.Broadcast(&event);
    }
    void runLoop() { QCoreApplication::sendPostedEvents(); }

    // The order of the members matters: the manager comes first and is destroyed last, since the
    // others refer to it, and the host is destroyed before the observers registered with it.
    VisualManager m_manager;
    CAppLookAndFeel m_lookAndFeel{&m_manager};
    ColourProbe m_probe{m_manager};
    CAppImpl m_host;
    QSignalSpy m_redraws{&m_manager, &VisualManager::redrawn};
};

TEST_F(LookAndFeelTest, ColourChangesOnlyFromTheEventLoop)
{
    const QColor before = m_manager.stateColor();
    // The start colour must differ from purple, or the checks below could not tell a pending
    // change from a finished one.
    ASSERT_NE(before, kPurple);
    raise(2);
    EXPECT_EQ(m_probe.seen, QList<QColor>{before});
    EXPECT_EQ(m_manager.stateColor(), before);
    EXPECT_EQ(m_redraws.count(), 0);
    runLoop();
    EXPECT_EQ(m_manager.stateColor(), kPurple);
    EXPECT_EQ(m_redraws.count(), 1);
}

TEST_F(LookAndFeelTest, AnEqualColourRedrawsNothing)
{
    raise(2);
    raise(2);
    runLoop();
    // Both posted changes have run, but the second found purple already set, hence one redraw.
    // Later, states 0 and 1 together add one more, which makes 2.
    EXPECT_EQ(m_redraws.count(), 1);
    raise(7); // the same purple
    runLoop();
    EXPECT_EQ(m_redraws.count(), 1);
    raise(0);
    raise(1); // the same accent
    runLoop();
    EXPECT_EQ(m_redraws.count(), 2);
    EXPECT_EQ(m_manager.stateColor(), VisualManager::accentColor(0));
}

TEST_F(LookAndFeelTest, OtherEventsChangeNothing)
{
    const QColor before = m_manager.stateColor();
    // Four events that must be ignored: another name, the right name in lower case, the right name
    // with a pair in place of a number, and a number event with no value.
    raise(2, QString::fromUtf16(Events::kStatusBar));
    raise(2, kLookAndFeel.toLower());
    EventPair pair{2, 2};
    CPairEvent pairEvent(kLookAndFeel, &pair);
    m_host.Broadcast(&pairEvent);
    CUnsignedEvent empty(kLookAndFeel, nullptr);
    m_host.Broadcast(&empty);
    runLoop();
    EXPECT_EQ(m_manager.stateColor(), before);
    EXPECT_EQ(m_redraws.count(), 0);
}

TEST_F(LookAndFeelTest, AttachedWidgetsTakeTheStateColour)
{
    QWidget statusBar;
    auto gone = std::make_unique<QWidget>();
    m_manager.attach(&statusBar);
    m_manager.attach(gone.get());
    // No event has been raised yet, so attaching alone must have applied the current colour.
    EXPECT_EQ(statusBar.palette().color(QPalette::Window), m_manager.stateColor());
    gone.reset(); // a destroyed widget is dropped, not touched
    raise(3);
    runLoop();
    EXPECT_EQ(statusBar.palette().color(QPalette::Window), VisualManager::accentColor(2));
    EXPECT_EQ(statusBar.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(statusBar.autoFillBackground());
    // After detaching, the widget keeps its last colour: state 3 gave accent 2, and state 6 with
    // accent 4 no longer reaches it.
    m_manager.detach(&statusBar);
    raise(6);
    runLoop();
    EXPECT_EQ(statusBar.palette().color(QPalette::Window), VisualManager::accentColor(2));
}

TEST_F(LookAndFeelTest, AttachedWidgetsStillFollowTheTheme)
{
    QWidget statusBar;
    m_manager.attach(&statusBar);
    CVisualThemeManager &themes = CVisualThemeManager::GetInstance();
    themes.SelectTheme(QStringLiteral("Black"));
    QCoreApplication::processEvents(); // widgets learn of a new palette from the loop
    EXPECT_EQ(statusBar.palette().color(QPalette::Base), themes.GetCurrentTheme().palette.color(QPalette::Base));
    EXPECT_EQ(statusBar.palette().color(QPalette::Window), m_manager.stateColor());
    // The theme manager is a single object for the process, so the selection outlives this test;
    // later tests get Blue rather than Black.
    themes.SelectTheme(QStringLiteral("Blue"));
}
} // namespace
