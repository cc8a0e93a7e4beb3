/*
 * Checks a status bar that is steered by pair events, each a value with a type number, and that
 * talks back through zoom messages and commands. The fixture puts the bar on a shown frame with a
 * document area; tests send events and then read panes, slider and progress bar. Recording windows
 * show whether a zoom went to the active document or to the frame, and a recording command target
 * shows which commands the bar issued. A scripted zoom prompt takes the place of a dialog.
 */
#include "frame/RibbonStatusBarEx.h"

#include "framework/CommandManager.h"
#include "framework/CommandTarget.h"
#include "host/IZoomView.h"
#include "host/ShellMessageEvent.h"
#include "pack/StatusPane.h"
#include "pack/ZoomSlider.h"
#include "pellux/AppOptions.h"
#include "resource.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A window that records the zoom messages it receives: a document view
// (on QWidget) or the frame itself (on QMainWindow).
template<class Window> class ZoomRecorder : public Window
{
public:
    // The values of the zoom messages in the order they came, so a test sees repeats as well as
    // missing ones.
    std::vector<quintptr> zooms;

protected:
    bool event(QEvent *event) override
    {
        // The event is recorded and still passed on, so the window behaves as its base class does.
        // The cast relies on this type number being used for shell message events alone.
        if (event->type() == QEvent::Type(ShellMessage::kZoom))
            zooms.push_back(static_cast<CShellMessageEvent *>(event)->wParam());
        return Window::event(event);
    }
};
using ZoomReceiver = ZoomRecorder<QWidget>;
using ZoomFrame = ZoomRecorder<QMainWindow>;

// A view that follows the zoom within a range of its own.
class ZoomingView : public QWidget, public IZoomView
{
public:
    // The bar reads the zoom back through this, which is how it learns of a value the view
    // limited.
    int GetZoom() const override { return zoom; }
    int zoom = 100;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Type(ShellMessage::kZoom))
            return QWidget::event(event);
        // A request for 150 leaves 120 here, so the zoom asked for and the zoom taken differ.
        zoom = std::min(int(static_cast<CShellMessageEvent *>(event)->wParam()), 120);
        return true;
    }
};

// Handles the zoom commands as the main frame does.
class FrameTarget : public CCmdTarget
{
public:
    bool OnCommand(unsigned id) override
    {
        // Each id is recorded, including those that are then reported as not handled.
        issued.push_back(id);
        return id == ID_STATUS_ZOOM_PANE || id == ID_STATUS_ZOOM_SLIDER;
    }
    bool OnUpdateCommand(CCmdUI &ui) override
    {
        // A plain range test, so it depends on the numeric order of the resource ids. Returning
        // true without touching the state leaves the element enabled.
        return ui.m_nID >= ID_STATUS_DRIVE && ui.m_nID <= ID_STATUS_ZOOM_SLIDER;
    }
    std::vector<unsigned> issued;
};

// The command manager holds the target's address, and the bar is created with the manager, so the
// members are declared in that order and the frame, with its child widgets, is destroyed before
// both. The area and the bar are plain pointers because the frame owns them once they are
// installed.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be set before Create, which picks the ribbon definition by this option and fails
        // when there is none for it.
        CAppOptions::GetInstance().SetOpt(QStringLiteral("App.RibbionRes"), IDR_RIBBON_ENGLISH);
        frame.setCentralWidget(area);
        frame.resize(1200, 700);
        ASSERT_EQ(bar->Create(&frame, commands), 1);
        frame.show();
        // Lets the pending show and layout events run, since the free space on the bar depends on
        // its laid-out width.
        QApplication::processEvents();
        // The prompt notes the zoom it was offered and returns whatever promptAnswer holds at that
        // moment; an empty answer stands for Cancel.
        bar->setZoomPrompt([this](int start) {
            prompts.push_back(start);
            return promptAnswer;
        });
    }

    void send(quintptr value, qint32 type, const QString &name = QStringLiteral("Drive::StatusBar"))
    {
        // The pair lives on the stack and the event carries its address, which is enough because
        // OnEvent is called directly and returns before the pair goes away.
        EventPair pair{value, type};
        CPairEvent event(name, &pair);
        bar->OnEvent(&event);
    }
    // Sends the address of the text as the number in the pair. The text need only live until the
    // call returns, so a temporary will do.
    void sendText(const QString &text, qint32 type) { send(reinterpret_cast<quintptr>(&text), type); }
    QString paneText(unsigned id) const { return bar->GetPaneText(bar->indexOf(id)); }
    ZoomReceiver *openDocument()
    {
        auto *view = new ZoomReceiver;
        // The area takes over the view with its sub window, and the window just shown becomes the
        // active document.
        area->addSubWindow(view)->show();
        return view;
    }
    std::vector<QString> allTexts() const
    {
        std::vector<QString> texts;
        texts.reserve(size_t(bar->GetPaneCount()));
        for (int i = 0; i < bar->GetPaneCount(); ++i)
            texts.push_back(bar->GetPaneText(i));
        return texts;
    }

    FrameTarget target;
    CCommandManager commands{&target};
    ZoomFrame frame;
    QMdiArea *area = new QMdiArea;
    CRibbonStatusBarEx *bar = new CRibbonStatusBarEx;
    std::optional<int> promptAnswer;
    std::vector<int> prompts;
};

TEST_F(StatusBarTest, CreationLoadsTheElementsOfTheRibbonDefinition)
{
    EXPECT_EQ(frame.statusBar(), bar);
    for (unsigned id : {ID_STATUS_MESSAGE, ID_STATUS_INFO, ID_STATUS_DRIVE, ID_STATUS_DRIVE_STATE, ID_STATUS_CONNECTION,
                        ID_STATUS_DETAILS, ID_STATUS_ZOOM_PANE})
        EXPECT_NE(bar->pane(id), nullptr) << id;
    EXPECT_NE(bar->progressBar(ID_STATUS_PROGRESS), nullptr);
    ASSERT_NE(bar->slider(ID_STATUS_ZOOM_SLIDER), nullptr);
    EXPECT_TRUE(bar->slider(ID_STATUS_ZOOM_SLIDER)->hasZoomButtons());
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("100%"));
    EXPECT_EQ(paneText(ID_STATUS_MESSAGE), QStringLiteral("Ready"));
    EXPECT_TRUE(bar->slider(ID_STATUS_ZOOM_SLIDER)->isEnabled()); // the frame's rule leaves it enabled
    commands.updateAll();
    EXPECT_TRUE(bar->pane(ID_STATUS_MESSAGE)->isEnabled()); // the message never greys out
}

TEST_F(StatusBarTest, CreationFailsWithoutTheRibbonDefinition)
{
    // No ribbon definition goes by this number, so Create has to return 0.
    CAppOptions::GetInstance().SetOpt(QStringLiteral("App.RibbionRes"), 4711);
    QMainWindow other;
    auto *second = new CRibbonStatusBarEx;
    EXPECT_EQ(second->Create(&other, commands), 0);
    // The options are one shared instance, so the valid number is put back for whatever runs next.
    CAppOptions::GetInstance().SetOpt(QStringLiteral("App.RibbionRes"), IDR_RIBBON_ENGLISH);
}

TEST_F(StatusBarTest, TextTypesGoToTheirPanes)
{
    // The position in this array is the event type: type 0 goes to the info pane, type 4 to the
    // details pane.
    const unsigned panes[] = {ID_STATUS_INFO, ID_STATUS_DRIVE, ID_STATUS_DRIVE_STATE, ID_STATUS_CONNECTION,
                              ID_STATUS_DETAILS};
    for (qint32 type = 0; type < 5; ++type) {
        QString text = QStringLiteral("text %1").arg(type);
        sendText(text, type);
        // The sender's string is changed after the event; the pane and lastText must still show
        // the old text, so both need their own copy.
        text = QStringLiteral("changed by the sender afterwards");
        EXPECT_EQ(paneText(panes[type]), QStringLiteral("text %1").arg(type)) << type;
        EXPECT_EQ(*bar->lastText(), QStringLiteral("text %1").arg(type));
    }
    // An empty text is still a text and clears the pane, unlike a null address, which is ignored.
    sendText(QString(), 1);
    EXPECT_EQ(paneText(ID_STATUS_DRIVE), QString());
    sendText(QStringLiteral("for element 0"), 8);
    EXPECT_EQ(paneText(0), QStringLiteral("for element 0"));
    // Any name: every pair event counts.
    sendText(QStringLiteral("from the plug-in"), 2);
    EXPECT_EQ(paneText(ID_STATUS_DRIVE_STATE), QStringLiteral("from the plug-in"));
}

TEST_F(StatusBarTest, ATextEventWithoutATextChangesNothing)
{
    sendText(QStringLiteral("kept"), 1);
    const std::vector<QString> before = allTexts();
    // Types 1 and 8 both read the value as an address, so each must check it for null before use.
    send(0, 1);
    send(0, 8);
    EXPECT_EQ(allTexts(), before);
    EXPECT_EQ(*bar->lastText(), QStringLiteral("kept"));
}

TEST_F(StatusBarTest, OtherTypesAndPayloadsDoNothing)
{
    ZoomReceiver *view = openDocument();
    const std::vector<QString> before = allTexts();
    // The value is a real address, so none of these types is passed over merely because its value
    // is null.
    for (qint32 type : {5, 10, 13, -1, 1000})
        send(reinterpret_cast<quintptr>(&before), type);
    // As the type of a pair, 9 would move the slider; as the number of another kind of event it
    // must do nothing.
    quint32 number = 9;
    CUnsignedEvent unsignedEvent(QStringLiteral("Drive::StatusBar"), &number);
    bar->OnEvent(&unsignedEvent);
    CPairEvent empty(QStringLiteral("Drive::StatusBar"), nullptr);
    bar->OnEvent(&empty);
    EXPECT_EQ(allTexts(), before);
    EXPECT_TRUE(view->zooms.empty());
    EXPECT_TRUE(frame.zooms.empty());
    EXPECT_FALSE(bar->isDynamicElementShown(ID_STATUS_PROGRESS));
}

TEST_F(StatusBarTest, ProgressNeedsRoomOnTheBar)
{
    // Type 6 sets the range to 0 up to the value and shows the bar; type 7 then sets the position
    // within it.
    send(250, 6);
    QProgressBar *progress = bar->progressBar(ID_STATUS_PROGRESS);
    EXPECT_TRUE(bar->isDynamicElementShown(ID_STATUS_PROGRESS));
    EXPECT_EQ(progress->maximum(), 250);
    EXPECT_EQ(progress->minimum(), 0);
    send(120, 7);
    EXPECT_EQ(progress->value(), 120);
    // A range of nothing ends the work: no empty bar stays behind.
    send(0, 6);
    EXPECT_FALSE(bar->isDynamicElementShown(ID_STATUS_PROGRESS));

    QMainWindow narrow;
    auto *small = new CRibbonStatusBarEx;
    ASSERT_EQ(small->Create(&narrow, commands), 1);
    narrow.resize(300, 200);
    narrow.show();
    QApplication::processEvents();
    // Makes sure the narrow window really is too small, or the hidden progress bar below would
    // prove nothing.
    ASSERT_LT(small->freeSpace(), CRibbonStatusBarEx::kMinFreeSpace);
    EventPair pair{250, 6};
    CPairEvent event(QStringLiteral("Drive::StatusBar"), &pair);
    small->OnEvent(&event);
    EXPECT_FALSE(small->isDynamicElementShown(ID_STATUS_PROGRESS));
}

TEST_F(StatusBarTest, Type9MovesTheSliderWithoutTellingTheDocument)
{
    ZoomReceiver *view = openDocument();
    send(80, 9);
    EXPECT_EQ(bar->slider(ID_STATUS_ZOOM_SLIDER)->position(), 80);
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("80%"));
    send(125, 9);
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("125%"));
    EXPECT_TRUE(view->zooms.empty());
    EXPECT_TRUE(target.issued.empty()); // not a user move
}

TEST_F(StatusBarTest, Type11SendsTheSliderZoomToTheActiveDocument)
{
    send(70, 9);
    // The 0 is not used as a zoom: type 11 sends the slider's position, which the event before set
    // to 70.
    send(0, 11);
    EXPECT_EQ(frame.zooms, (std::vector<quintptr>{70})); // no document: the frame
    ZoomReceiver *view = openDocument();
    send(0, 11);
    EXPECT_EQ(view->zooms, (std::vector<quintptr>{70}));
    EXPECT_EQ(frame.zooms.size(), 1u);
}

TEST_F(StatusBarTest, Type12AsksForAZoomAndSendsItOnOk)
{
    ZoomReceiver *view = openDocument();
    send(90, 9);
    promptAnswer = std::nullopt; // Cancel
    send(0, 12);
    EXPECT_TRUE(view->zooms.empty());
    promptAnswer = 150;
    send(0, 12);
    EXPECT_EQ(view->zooms, (std::vector<quintptr>{150}));
    // Cancel leaves the slider at 90, so the second prompt starts from the same value.
    EXPECT_EQ(prompts, (std::vector<int>{90, 90}));
}

TEST_F(StatusBarTest, SlidersAndPercentageShowTheZoomThatTheViewTook)
{
    send(0, 11); // no document
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("100%"));
    auto *first = new ZoomingView;
    area->addSubWindow(first)->show();
    promptAnswer = 150;
    send(0, 12);
    // The view limits 150 to 120, and slider and percentage must show 120. The bar therefore has
    // to read the zoom back after sending it.
    EXPECT_EQ(first->zoom, 120);
    EXPECT_EQ(bar->slider(ID_STATUS_ZOOM_SLIDER)->position(), 120);
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("120%"));

    auto *second = new ZoomingView;
    // Set directly, without a message, so the bar can learn of 75 only by asking the view.
    second->zoom = 75;
    area->addSubWindow(second)->show();
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
    bar->ShowActiveZoom();
    EXPECT_EQ(paneText(ID_STATUS_ZOOM_PANE), QStringLiteral("75%"));
    EXPECT_EQ(bar->slider(ID_STATUS_ZOOM_SLIDER)->position(), 75);
}

TEST_F(StatusBarTest, SliderAndZoomPaneIssueTheirCommands)
{
    bar->slider(ID_STATUS_ZOOM_SLIDER)->zoomInButton()->click();
    bar->pane(ID_STATUS_ZOOM_PANE)->clicked();
    EXPECT_EQ(target.issued, (std::vector<unsigned>{ID_STATUS_ZOOM_SLIDER, ID_STATUS_ZOOM_PANE}));
}

TEST_F(StatusBarTest, MessageTextGoesToTheMessagePane)
{
    bar->SetWindowText(QStringLiteral("Saving"));
    EXPECT_EQ(paneText(ID_STATUS_MESSAGE), QStringLiteral("Saving"));
    QStatusTipEvent tip(QStringLiteral("Saves the project"));
    // The frame's recorder hands the event to QMainWindow, which passes the tip to its status bar
    // as a message.
    QApplication::sendEvent(&frame, &tip);
    EXPECT_EQ(paneText(ID_STATUS_MESSAGE), QStringLiteral("Saves the project"));
    EXPECT_TRUE(bar->pane(ID_STATUS_DRIVE)->isVisible()); // the elements stay while a message shows
}

TEST_F(StatusBarTest, StatusBarInterfaceIndexRules)
{
    NSShell::IStatusBar *shell = bar;
    const int count = shell->GetPaneCount();
    // Valid indexes run from 0 to 10. The percentage sits at 9, one before the last.
    EXPECT_EQ(count, 11);
    EXPECT_EQ(shell->GetPaneText(count - 2), QStringLiteral("100%")); // the extended group comes last
    shell->SetPaneText(1, QStringLiteral("one"));
    EXPECT_EQ(shell->GetPaneText(1), QStringLiteral("one"));
    const std::vector<QString> before = allTexts();
    // The index equal to the count and the index -1 are the two nearest misses: writing there is
    // ignored and reading gives an empty string.
    shell->SetPaneText(count, QStringLiteral("beyond"));
    shell->SetPaneText(-1, QStringLiteral("before"));
    EXPECT_EQ(allTexts(), before);
    EXPECT_EQ(shell->GetPaneText(count), QString());
    EXPECT_EQ(shell->GetPaneText(-1), QString());
}

} // namespace
