/*
 * Checks how a command id travels from an action or menu through targets to the one that answers
 * it, and how the answer comes back as the action's enabled state, check mark and text.
 * ScriptedTarget stands in for the program's windows: its maps decide which ids it handles and
 * which update rule it applies. The router tests use it in a chain, while the manager tests use a
 * single target and cover updates on request, when a menu opens and when the event loop is idle.
 * The icon tests compare drawn pixels, and the last one changes the application palette and puts
 * it back.
 */
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/CommandRouter.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A target with a fixed answer per command, recording what it was asked.
class ScriptedTarget : public CCmdTarget
{
public:
    // None answers as if there were no rule, while Keep claims the command but leaves its state as
    // it was.
    enum class Update { None, Enable, Disable, Check, Keep, Text };

    // Several targets can share one log; the tag tells which of them was asked, and in what order.
    explicit ScriptedTarget(std::vector<unsigned> *log = nullptr, int tag = 0) : m_log(log), m_tag(tag) {}

    bool OnCommand(unsigned id) override
    {
        // Logged before the answer is known, so targets that decline are recorded too.
        if (m_log)
            m_log->push_back(unsigned(m_tag));
        // Only the presence of the key counts; the bool stored with it is not read.
        return commands.count(id) != 0;
    }
    bool HandlesCommand(unsigned id) const override { return commands.count(id) != 0; }
    bool OnUpdateCommand(CCmdUI &ui) override
    {
        const auto it = updates.find(ui.m_nID);
        // Returning false passes the question to the next target in a router, or to the manager's
        // default when no target has a rule.
        if (it == updates.end())
            return false;
        switch (it->second) {
        case Update::Enable:
            ui.Enable(true);
            break;
        case Update::Disable:
            ui.Enable(false);
            break;
        case Update::Check:
            ui.SetCheck(1);
            break;
        case Update::Text:
            ui.SetText(QStringLiteral("Changed"));
            break;
        case Update::Keep:
        case Update::None:
            break;
        }
        // True for Keep as well, which stops the search although nothing on the UI object changed.
        return it->second != Update::None;
    }

    std::map<unsigned, bool> commands;
    std::map<unsigned, Update> updates;

private:
    std::vector<unsigned> *m_log;
    int m_tag;
};

TEST(CommandRouter, AsksTargetsInOrderAndStopsAtTheFirstThatHandles)
{
    std::vector<unsigned> log;
    ScriptedTarget first(&log, 1), second(&log, 2), third(&log, 3);
    // Both second and third handle 40064, so the log {1, 2} proves that the search ends at the
    // second. Only third handles 40065, and nobody handles 1, so those two walk the whole chain.
    second.commands[40064] = true;
    third.commands[40064] = true;
    third.commands[40065] = true;
    CCommandRouter router;
    router.addTarget(&first);
    router.addTarget([] { return static_cast<CCmdTarget *>(nullptr); }); // no current drive
    router.addTarget(&second);
    router.addTarget(&third);

    EXPECT_TRUE(router.OnCommand(40064));
    EXPECT_EQ(log, (std::vector<unsigned>{1, 2}));
    log.clear();
    EXPECT_TRUE(router.OnCommand(40065));
    EXPECT_EQ(log, (std::vector<unsigned>{1, 2, 3}));
    log.clear();
    EXPECT_FALSE(router.OnCommand(1));
    EXPECT_EQ(log, (std::vector<unsigned>{1, 2, 3}));
}

TEST(CommandRouter, LinksAreAskedAnewEachTime)
{
    ScriptedTarget driveA, driveB;
    driveB.commands[40180] = true;
    CCmdTarget *current = &driveA;
    CCommandRouter router;
    // The link captures the variable by reference and is called for each command, so a change of
    // the current target takes effect without registering it again.
    router.addTarget([&current] { return current; });
    EXPECT_FALSE(router.OnCommand(40180));
    current = &driveB;
    EXPECT_TRUE(router.OnCommand(40180));
    EXPECT_TRUE(router.HandlesCommand(40180));
}

TEST(CommandRouter, FirstTargetWithAnUpdateRuleDecides)
{
    ScriptedTarget frame, drive;
    // Both targets have a rule for 40061 and they disagree; the frame was added first, so the
    // command ends up disabled. It has no rule for 40180, so there the drive decides.
    frame.updates[40061] = ScriptedTarget::Update::Disable;
    drive.updates[40061] = ScriptedTarget::Update::Enable;
    drive.updates[40180] = ScriptedTarget::Update::Check;
    CCommandRouter router;
    router.addTarget(&frame);
    router.addTarget(&drive);

    CCmdUI close(40061);
    close.DoUpdate(router, true);
    EXPECT_FALSE(close.m_bEnabled);
    CCmdUI driveCommand(40180);
    driveCommand.DoUpdate(router, true);
    EXPECT_EQ(driveCommand.m_nCheck, 1);
    EXPECT_TRUE(driveCommand.m_bHandled);
}

struct UpdateCase
{
    const char *name;
    ScriptedTarget::Update update;
    bool hasHandler;
    bool startEnabled;
    bool wantEnabled;
    bool wantChecked;
    const char *wantText;
};

void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateRules : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(UpdateRules, ApplyToTheCommandsAction)
{
    const UpdateCase &c = GetParam();
    ScriptedTarget target;
    // With None no rule is stored, which leaves the decision to the manager: enabled if the target
    // handles the command, disabled if not.
    if (c.update != ScriptedTarget::Update::None)
        target.updates[40070] = c.update;
    if (c.hasHandler)
        target.commands[40070] = true;
    CCommandManager commands(&target);
    CCommandAction *action = commands.action(40070);
    // A known text and enabled state are set first, so the checks can tell a rule that left them
    // alone from one that changed them.
    action->setText(QStringLiteral("Before"));
    action->setEnabled(c.startEnabled);

    commands.updateAll();

    EXPECT_EQ(action->isEnabled(), c.wantEnabled);
    EXPECT_EQ(action->isChecked(), c.wantChecked);
    EXPECT_EQ(action->text(), QString::fromLatin1(c.wantText));
}

// In the enabling, disabling and default rows the starting state is the opposite of the wanted
// one, so an update that does nothing fails. RuleKeepsDisabled has a handler and still stays
// disabled, because a rule that answers, even without a change, overrides the default.
INSTANTIATE_TEST_SUITE_P(
    CommandManager, UpdateRules,
    ::testing::Values(
        // name, rule, handler, enabled before, enabled after, checked, text
        UpdateCase{"RuleEnables", ScriptedTarget::Update::Enable, false, false, true, false, "Before"},
        UpdateCase{"RuleDisables", ScriptedTarget::Update::Disable, true, true, false, false, "Before"},
        UpdateCase{"RuleChecks", ScriptedTarget::Update::Check, true, true, true, true, "Before"},
        UpdateCase{"RuleSetsText", ScriptedTarget::Update::Text, true, true, true, false, "Changed"},
        UpdateCase{"RuleKeepsDisabled", ScriptedTarget::Update::Keep, true, false, false, false, "Before"},
        UpdateCase{"RuleKeepsEnabled", ScriptedTarget::Update::Keep, false, true, true, false, "Before"},
        UpdateCase{"DefaultWithHandler", ScriptedTarget::Update::None, true, false, true, false, "Before"},
        UpdateCase{"DefaultWithoutHandler", ScriptedTarget::Update::None, false, true, false, false, "Before"}),
    [](const ::testing::TestParamInfo<UpdateCase> &info) { return std::string(info.param.name); });

TEST(CommandManager, ActionsCarryTheirIdAndAreSharedPerCommand)
{
    std::vector<unsigned> seen;
    // Accepts each command it is given and notes the id, so the list shows what the triggered
    // actions sent.
    class Recorder : public CCmdTarget
    {
    public:
        explicit Recorder(std::vector<unsigned> &seen) : m_seen(seen) {}
        bool OnCommand(unsigned id) override
        {
            m_seen.push_back(id);
            return true;
        }
        std::vector<unsigned> &m_seen;
    } recorder(seen);
    CCommandManager commands(&recorder);

    CCommandAction *action = commands.action(40064);
    EXPECT_EQ(action->commandId(), 40064u);
    // Asking again returns the same object, so a state set on it shows wherever the action has
    // been added.
    EXPECT_EQ(commands.action(40064), action);
    action->trigger();
    commands.action(40070)->trigger();
    EXPECT_EQ(seen, (std::vector<unsigned>{40064, 40070}));
}

TEST(CommandManager, ActionsTakeTextsIconAndShortcutFromTheBundle)
{
    ScriptedTarget target;
    CCommandManager commands(&target);
    QString error;
    // Fatal, since the text, shortcut and icon checks below depend on the catalog; the error text
    // says why it did not load.
    ASSERT_TRUE(commands.catalogLoaded(&error)) << error.toStdString();
    CCommandAction *save = commands.action(40070);
    EXPECT_EQ(save->text(), QStringLiteral("&Save"));
    EXPECT_EQ(save->statusTip(), QStringLiteral("Saves the project"));
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_FALSE(save->icon().isNull());
    EXPECT_EQ(commands.action(40071)->iconText(), QStringLiteral("Save As")); // no mnemonic, no ellipsis
    EXPECT_TRUE(commands.action(424242)->icon().isNull());                    // unknown command: no icon, no crash
}

TEST(CommandManager, MenuAboutToShowUpdatesItsCommandsAndSubmenus)
{
    ScriptedTarget target;
    target.updates[40061] = ScriptedTarget::Update::Disable;
    target.updates[4014] = ScriptedTarget::Update::Disable;
    CCommandManager commands(&target);
    QMenu menu;
    menu.addAction(commands.action(40061));
    QMenu *sub = menu.addMenu(QStringLiteral("Layout"));
    sub->addAction(commands.action(4014));
    // Only the top menu is passed in, after the submenu has been added; the submenu must be
    // watched along with it.
    commands.watchMenu(&menu);

    // Emitting the signal directly runs the update without opening a popup window.
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(commands.action(40061)->isEnabled());
    EXPECT_TRUE(commands.action(4014)->isEnabled()); // not shown yet
    // The submenu's commands are updated by its own signal, not by that of its parent.
    Q_EMIT sub->aboutToShow();
    EXPECT_FALSE(commands.action(4014)->isEnabled());
}

TEST(CommandManager, ThePopupHookChangesAMenuBeforeItsCommandsAreUpdated)
{
    ScriptedTarget target;
    target.updates[40070] = ScriptedTarget::Update::Disable;
    CCommandManager commands(&target);
    QMenu menu;
    menu.addAction(commands.action(40061));
    commands.watchMenu(&menu);
    QList<QMenu *> hooked;
    // The hook adds a command while the menu is about to open. It must run before the update, or
    // the new entry would show its old state on that first opening.
    commands.setPopupHook([&](QMenu &popup) {
        hooked.append(&popup);
        popup.addAction(commands.action(40070));
    });
    Q_EMIT menu.aboutToShow();
    EXPECT_EQ(hooked, QList<QMenu *>{&menu});
    EXPECT_FALSE(commands.action(40070)->isEnabled()); // updated in the same show
    // An empty function removes the hook, so the second opening leaves the list at one entry.
    commands.setPopupHook({});
    Q_EMIT menu.aboutToShow();
    EXPECT_EQ(hooked.size(), 1);
}

// Runs the event loop for a while without any event of its own.
void spinLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(CommandManager, IdleUpdatesShowChangesAndThenLetTheLoopRest)
{
    ScriptedTarget target;
    target.updates[40070] = ScriptedTarget::Update::Enable;
    CCommandManager commands(&target);
    CCommandAction *save = commands.action(40070);
    commands.startIdleUpdates(50);

    // Twice the 50 ms interval, which gives at least one idle update time to run.
    spinLoop(100);
    EXPECT_TRUE(save->isEnabled());
    // Changing the rule sends no signal to the manager; the next idle update has to find it.
    target.updates[40070] = ScriptedTarget::Update::Disable;
    QTimer::singleShot(0, [] {}); // some event, as a click would be
    spinLoop(200);
    EXPECT_FALSE(save->isEnabled());

    // Nothing happens: the updates must stop rather than poll every interval.
    const int before = commands.updateCount();
    // 600 ms holds twelve intervals of 50 ms. Steady polling would add about twelve updates, while
    // the check below allows two for work still pending.
    spinLoop(600);
    EXPECT_LE(commands.updateCount() - before, 2);
    commands.stopIdleUpdates();
}

} // namespace

namespace {
// Whether the icon, drawn at 32 px, has a pixel close to the colour.
bool drawsColour(const QIcon &icon, const QColor &colour)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 7, which allows for rounding in the drawing. The
            // alpha limit skips the blended pixels at the edges.
            if (pixel.alpha() > 200 && qAbs(pixel.red() - colour.red()) < 8 && qAbs(pixel.green() - colour.green()) < 8
                && qAbs(pixel.blue() - colour.blue()) < 8)
                return true;
        }
    }
    return false;
}
} // namespace

// Read only when first drawn, the icon draws what its file draws at every
// size and scale.
TEST(CommandManager, AnIconDrawsItsFileAtEverySizeAndScale)
{
    ScriptedTarget target;
    CCommandManager commands(&target);
    const QIcon icon = commands.action(40070)->icon();
    // A second icon is loaded straight from the file as the reference for the manager's own one.
    const QIcon file(commands.resourceRoot() + QStringLiteral("/icons/save.svg"));
    ASSERT_FALSE(file.isNull());
    for (const int size : {16, 24, 32}) {
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << size << " px at " << scale);
            // The scale multiplies the pixels and not the logical size: 24 at scale 2 gives a
            // 48-pixel image that still reports 24.
            const QPixmap drawn = icon.pixmap(QSize(size, size), scale);
            EXPECT_EQ(drawn.deviceIndependentSize().toSize(), QSize(size, size));
            EXPECT_EQ(drawn.toImage(), file.pixmap(QSize(size, size), scale).toImage());
        }
    }
    EXPECT_EQ(icon.actualSize(QSize(48, 48)), file.actualSize(QSize(48, 48)));
}

TEST(CommandManager, UnderADarkPaletteTheIconOutlinesTakeTheTextColour)
{
    // The palette belongs to the whole application, so it is kept here and set again on the last
    // line. The checks in between don't end the test early, so that line is reached even when one
    // fails.
    const QPalette before = QGuiApplication::palette();
    const QColor outline(0x37, 0x42, 0x4d);
    const QColor text(0xf0, 0xf0, 0xf0);
    ScriptedTarget target;
    CCommandManager commands(&target);
    CCommandAction *save = commands.action(40070);
    // Assumes that the test starts under a light palette. Drawing the icon once now means that the
    // later checks see the colour change on an icon already in use.
    EXPECT_TRUE(drawsColour(save->icon(), outline));
    EXPECT_FALSE(drawsColour(save->icon(), text));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, text);
    QGuiApplication::setPalette(dark);
    // Called after the palette is set, because the new outline colour is taken from it. The icon
    // is then fetched from the action again rather than kept from before.
    commands.refreshIcons();
    EXPECT_TRUE(drawsColour(save->icon(), text));
    EXPECT_FALSE(drawsColour(save->icon(), outline));
    QGuiApplication::setPalette(before);
}
