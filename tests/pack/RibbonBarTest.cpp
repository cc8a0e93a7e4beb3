/*
 * Tests the ribbon bar from its XML definition to mouse-free use. The fixture writes a definition
 * into a scratch bundle and loads it by number, with a command manager supplying the actions that
 * buttons and menus share. The first group of tests checks structure, context categories, the
 * recent projects and reloading. The second shows the bar in an active window and sends it keys,
 * following the tips from the category level to the command level and back. Commands that run are
 * recorded by a target that accepts just the ids a test lists.
 */
#include "pack/RibbonBar.h"

#include "PackTestSupport.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/RecentFileList.h"
#include "pack/RecentProjectsList.h"
#include "pack/RibbonKeyTips.h"
#include "pack/RibbonPanel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Category indexes in the tests follow this order, with hidden ones counted: 0 Home, 1 and 3 for
// context 1, 2 View, 4 for context 2. The two categories of context 1 stand apart on purpose of
// the checks, so showing a context has to reach beyond neighbours.
const QByteArray kRibbon = R"(<ribbon id="5">
  <application-button text="1710">
    <command id="40064"/>
    <separator/>
    <command id="40063"/>
    <recent-projects text="1711"/>
  </application-button>
  <quick-access><command id="40070"/></quick-access>
  <help command="57664"/>
  <category text="1712">
    <panel text="1720">
      <command id="40064" size="large"/>
      <command id="40065"/>
      <command id="40066"/>
      <command id="40061"/>
      <command id="40062"/>
    </panel>
  </category>
  <context-category context="1" caption="1716" text="1717"><panel text="1726"><command id="40180"/></panel></context-category>
  <category text="1713"><panel text="1723"><command id="4014" size="large"/></panel></category>
  <context-category context="1" caption="1716" text="1728"><panel text="1728"><command id="40181"/></panel></context-category>
  <context-category context="2" text="1714"><panel text="1725"><command id="40113"/></panel></context-category>
</ribbon>)";

class RibbonBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file has to be written before the load, which looks it up by folder and number as
        // "ribbon/5.xml".
        bundle.write(QStringLiteral("ribbon"), 5, kRibbon);
        QString error;
        ASSERT_TRUE(ribbon.loadFromResource(5, commands, &error)) << error.toStdString();
    }

    std::vector<int> visible() const
    {
        std::vector<int> out;
        for (int i = 0; i < ribbon.categoryCount(); ++i) {
            if (ribbon.isCategoryVisible(i))
                out.push_back(i);
        }
        return out;
    }

    // The order of these members matters. The command manager needs the target and the bundle's
    // folder when it is built, and the ribbon, declared last, is destroyed first, while the
    // actions its buttons use still exist.
    ScratchBundle bundle;
    AcceptingTarget target;
    CCommandManager commands{&target, bundle.root()};
    RibbonBar ribbon;
};

TEST_F(RibbonBarTest, BuildsCategoriesPanelsAndButtons)
{
    ASSERT_EQ(ribbon.categoryCount(), 5);
    EXPECT_EQ(ribbon.categoryName(0), QStringLiteral("Home"));
    EXPECT_EQ(ribbon.categoryContext(1), 1u);
    EXPECT_EQ(visible(), (std::vector<int>{0, 2})); // context categories start hidden
    EXPECT_EQ(ribbon.activeCategory(), 0);
    const QList<RibbonPanel *> panels = ribbon.panels(0);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0]->caption(), QStringLiteral("Project"));
    const QList<QToolButton *> buttons = panels[0]->buttons();
    ASSERT_EQ(buttons.size(), 5);
    // The first command is marked large in the XML, so its text goes below a large icon. The
    // second has no size and gets its text beside the icon.
    EXPECT_EQ(buttons[0]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(buttons[0]->iconSize(), QSize(RibbonPanel::kLargeIcon, RibbonPanel::kLargeIcon));
    EXPECT_EQ(buttons[1]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(buttons[1]->defaultAction(), commands.action(40065)); // shared with menus and toolbars
    EXPECT_EQ(ribbon.helpButton()->defaultAction(), commands.action(57664));
    ASSERT_EQ(ribbon.quickAccessButtons().size(), 1);
    EXPECT_EQ(ribbon.quickAccessButtons()[0]->defaultAction(), commands.action(40070));
}

TEST_F(RibbonBarTest, ContextCategoriesAreShownAndHiddenById)
{
    EXPECT_TRUE(ribbon.showContextCategories(1));
    // Context 1 has categories 1 and 3; activating it goes to the first of them.
    EXPECT_TRUE(ribbon.activateContextCategory(1));
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ribbon.activeCategory(), 1);
    EXPECT_TRUE(ribbon.isContextVisible(1));
    EXPECT_FALSE(ribbon.isContextVisible(2));

    ribbon.hideAllContextCategories();
    // After hiding, the layout is worked out again before the checks. The active category was one
    // of those hidden, so the bar must fall back to a visible one.
    ribbon.recalcLayout();
    EXPECT_EQ(visible(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ribbon.activeCategory(), 0); // the hidden active category gave way

    // No category belongs to context 9, and context 0 is refused as well. Context 2 exists but
    // must be shown before it can be activated. None of these calls may change what is visible.
    EXPECT_FALSE(ribbon.showContextCategories(9));
    EXPECT_FALSE(ribbon.activateContextCategory(2)); // not shown
    EXPECT_FALSE(ribbon.showContextCategories(0));
    EXPECT_EQ(visible(), (std::vector<int>{0, 2}));
}

TEST_F(RibbonBarTest, ApplicationMenuListsTheRecentProjects)
{
    QMenu *menu = ribbon.applicationMenu();
    auto commandsOf = [menu] {
        std::vector<unsigned> ids;
        for (QAction *action : menu->actions()) {
            // Separators and other plain actions fail the cast and are left out, so the result
            // holds command ids in menu order.
            if (auto *command = dynamic_cast<CCommandAction *>(action))
                ids.push_back(command->commandId());
        }
        return ids;
    };
    // The recent entries are brought up to date when the menu is about to show. Emitting the
    // signal does that without opening a popup.
    Q_EMIT menu->aboutToShow();
    // Without a list: one placeholder for the first recent command.
    EXPECT_EQ(commandsOf(), (std::vector<unsigned>{40064, 40063, 57616}));
    EXPECT_FALSE(commands.action(57616)->isEnabled()); // nobody handles it

    CRecentFileList list(0, QStringLiteral("Ribbon Test Recent"), QStringLiteral("Project%d"), 4);
    // The project added last comes first, so "a&b" gets 57616 with number 1 and this one gets
    // 57617 with number 2.
    list.Add(QStringLiteral("/work/b.vmproj"));
    // An ampersand marks a shortcut letter in Qt menu texts. The one in this name must be doubled
    // in the entry to show as itself.
    list.Add(QStringLiteral("/work/a&b.vmproj"));
    commands.setRecentFileList(&list);
    // The target enables and carries out just the ids listed here. Without them the recent entries
    // would stay disabled and trigger() would do nothing.
    target.handled = {57616, 57617};
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(commandsOf(), (std::vector<unsigned>{40064, 40063, 57616, 57617}));
    EXPECT_EQ(commands.action(57616)->text(), QStringLiteral("&1 /work/a&&b.vmproj"));
    EXPECT_EQ(commands.action(57617)->text(), QStringLiteral("&2 /work/b.vmproj"));
    EXPECT_TRUE(commands.action(57616)->isEnabled());
    commands.action(57617)->trigger();
    EXPECT_EQ(target.carriedOut.count(57617), 1u);
    // The list is a local variable while the command manager lives on in the fixture, so the
    // pointer must be taken back before the list goes out of scope.
    commands.setRecentFileList(nullptr);
}

TEST_F(RibbonBarTest, ReloadingReplacesOnlyTheRecentList)
{
    QMenu *menu = ribbon.applicationMenu();
    QString error;
    ASSERT_TRUE(ribbon.loadFromResource(5, commands, &error)) << error.toStdString();
    // Exactly one list object may remain. A second one would mean that the reload added its list
    // without removing the old one.
    EXPECT_EQ(menu->findChildren<RecentProjectsList *>(Qt::FindDirectChildrenOnly).size(), 1);
    // Clearing the old list must leave the menu's other children alone.
    EXPECT_TRUE(menu->findChildren<QAction *>(Qt::FindDirectChildrenOnly).contains(menu->menuAction()));
    EXPECT_EQ(ribbon.applicationButton()->menu(), menu);
}

TEST_F(RibbonBarTest, LoadingABadDefinitionKeepsTheBar)
{
    // The element inside this ribbon is not a known one, so the load must fail and give an error
    // text. The five categories loaded by SetUp have to survive, which means a definition must
    // prove good before it replaces the old.
    bundle.write(QStringLiteral("ribbon"), 6, "<ribbon><oops/></ribbon>");
    QString error;
    EXPECT_FALSE(ribbon.loadFromResource(6, commands, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ribbon.categoryCount(), 5);
}

} // namespace

namespace {
// The bar shown in an active window, as the keys need it.
class RibbonKeyTest : public RibbonBarTest
{
protected:
    void SetUp() override
    {
        // The base loads the bar first. Showing, activating and focusing follow in that order,
        // because a hidden window cannot take the focus.
        RibbonBarTest::SetUp();
        ribbon.show();
        QApplication::setActiveWindow(&ribbon);
        ribbon.setFocus();
    }
    // Runs the keys and says whether the application menu opened; it is closed again.
    bool opensTheApplicationMenu(const std::function<void()> &keys)
    {
        QApplication::setActiveWindow(&ribbon); // a closed menu leaves no window active offscreen
        bool opened = false;
        QTimer::singleShot(0, &ribbon, [&] {
            opened = QApplication::activePopupWidget() == ribbon.applicationMenu();
            ribbon.applicationMenu()->close();
        });
        keys();
        return opened;
    }
};
} // namespace

TEST_F(RibbonKeyTest, EveryShownCategoryHasAFreeLetterAndTheApplicationMenuHasF)
{
    // Home, Drive Tools: Drive (hidden), View, ... (hidden): "Home" takes H, "View" V.
    const QList<QChar> keys = ribbon.keyTips().categoryKeys();
    // There is one entry per category, with a null character for a hidden one, so an index here is
    // also a category index.
    ASSERT_EQ(keys.size(), ribbon.categoryCount());
    EXPECT_EQ(keys[0], u'H');
    EXPECT_TRUE(keys[1].isNull());
    EXPECT_EQ(keys[2], u'V');
    ASSERT_TRUE(ribbon.showContextCategories(1));
    // Drive (D) and the second context category "Connection" (C) join.
    EXPECT_EQ(ribbon.keyTips().categoryKeys()[1], u'D');
    // The keys are asked for again because the list above is a copy from before the context was
    // shown.
    EXPECT_EQ(ribbon.keyTips().categoryKeys()[3], u'C');
}

TEST_F(RibbonKeyTest, AltWithALetterActivatesTheCategoryAndShowsTheTipsOfItsCommands)
{
    // A press without a release keeps Alt held down, and that alone brings up the category tips.
    QTest::keyPress(&ribbon, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Categories);
    // Each tip is a label with this object name, so counting these labels counts the tips.
    EXPECT_FALSE(ribbon.findChildren<QLabel *>(QStringLiteral("RibbonKeyTip")).isEmpty());
    QTest::keyClick(&ribbon, Qt::Key_V, Qt::AltModifier);
    // V is the key of View, which has index 2.
    EXPECT_EQ(ribbon.activeCategory(), 2);
    EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Commands);
    // One label per button of the new category also shows that the category tips are gone.
    EXPECT_EQ(ribbon.findChildren<QLabel *>(QStringLiteral("RibbonKeyTip")).size(), ribbon.activeButtons().size());
    // Alt let go after a letter opens nothing and keeps the commands' tips.
    EXPECT_FALSE(opensTheApplicationMenu([this] { QTest::keyRelease(&ribbon, Qt::Key_Alt); }));
    EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Commands);
    // Escape goes back to the categories, and once more leaves the tips.
    QTest::keyClick(&ribbon, Qt::Key_Escape);
    EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Categories);
    QTest::keyClick(&ribbon, Qt::Key_Escape);
    EXPECT_FALSE(ribbon.keyTips().tipsShown());
}

TEST_F(RibbonKeyTest, F10OrAltAloneShowsTheTipsForLettersWithoutAlt)
{
    // Both ways in must end in the same state: F10 as one click, and Alt pressed and let go with
    // no letter between. The body runs once for each.
    for (const std::function<void()> &enter :
         {std::function<void()>([this] { QTest::keyClick(&ribbon, Qt::Key_F10); }), std::function<void()>([this] {
              QTest::keyPress(&ribbon, Qt::Key_Alt, Qt::AltModifier);
              QTest::keyRelease(&ribbon, Qt::Key_Alt);
          })}) {
        QApplication::setActiveWindow(&ribbon); // a closed menu leaves no window active offscreen
        enter();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the tips come first, not the menu";
        EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Categories);
        // With the tips up, F works without Alt. Opening the menu also ends the tips, so the
        // second pass starts from a bar without any.
        EXPECT_TRUE(opensTheApplicationMenu([this] { QTest::keyClick(&ribbon, Qt::Key_F); }));
        EXPECT_FALSE(ribbon.keyTips().tipsShown());
    }
    // Alt with F goes straight to the menu, with no tips shown beforehand.
    EXPECT_TRUE(opensTheApplicationMenu([this] { QTest::keyClick(&ribbon, Qt::Key_F, Qt::AltModifier); }));
    // Alt let go over a control that passes the key on to its parents, as a user does it.
    QApplication::setActiveWindow(&ribbon);
    QToolButton *control = ribbon.activeButtons().first();
    control->setFocus();
    QTest::keyPress(control, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(control, Qt::Key_Alt);
    EXPECT_EQ(ribbon.keyTips().level(), RibbonKeyTips::Level::Categories);
    // Escape at the category level ends the tips, so the F10 below starts afresh.
    QTest::keyClick(control, Qt::Key_Escape);
    ribbon.setFocus();
    // A key that is no tip's leaves the tips and keeps its own meaning.
    QApplication::setActiveWindow(&ribbon);
    QTest::keyClick(&ribbon, Qt::Key_F10);
    ASSERT_TRUE(ribbon.keyTips().tipsShown());
    // Tab belongs to no tip, so it closes them and does not wait for a letter.
    QTest::keyClick(&ribbon, Qt::Key_Tab);
    EXPECT_FALSE(ribbon.keyTips().tipsShown());
    ribbon.hide();
    QTest::keyClick(&ribbon, Qt::Key_F10);
    EXPECT_FALSE(ribbon.keyTips().tipsShown()) << "a hidden ribbon (the classic layout) takes no keys";
}

TEST_F(RibbonKeyTest, EveryCommandOfACategoryHasItsOwnLetterWhichRunsIt)
{
    // Alt with H goes from no tips straight to the commands of Home, without a separate press of
    // Alt.
    QTest::keyClick(&ribbon, Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(ribbon.activeCategory(), 0);
    const QList<QToolButton *> buttons = ribbon.activeButtons();
    const QList<QChar> keys = ribbon.keyTips().commandKeys();
    // Both lists run in the same order, so keys[i] belongs to buttons[i]; the messages and the key
    // press below rely on that.
    ASSERT_EQ(keys.size(), buttons.size());
    ASSERT_EQ(buttons.size(), 5);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        EXPECT_FALSE(keys[i].isNull()) << buttons[i]->text().toStdString();
        // The count includes the key itself, so 1 means that no other command shares it.
        EXPECT_EQ(keys.count(keys[i]), 1) << QString(keys[i]).toStdString();
    }
    QAction *last = buttons.last()->defaultAction();
    // This test lists no ids for the target, so the command is enabled by hand; a disabled action
    // would not be triggered.
    last->setEnabled(true);
    int runs = 0;
    QObject::connect(last, &QAction::triggered, &ribbon, [&runs] { ++runs; });
    // For capital letters and digits the Qt key code equals the character code, for example 0x48
    // for H, so the character can be cast directly.
    QTest::keyClick(&ribbon, Qt::Key(keys.last().unicode()));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ribbon.keyTips().tipsShown());
    EXPECT_EQ(QApplication::focusWidget(), &ribbon) << "the focus stays where it was";
}

TEST_F(RibbonKeyTest, ArrowKeysMoveBetweenTheCommandsOfTheActiveCategory)
{
    const QList<QToolButton *> buttons = ribbon.activeButtons();
    ASSERT_GE(buttons.size(), 3);
    // The arrows pass over disabled buttons, so all are enabled first to make each step
    // predictable.
    for (QToolButton *button : buttons)
        button->setEnabled(true);
    buttons[0]->setFocus();
    QTest::keyClick(buttons[0], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    // Down goes one button on just as Right does, and Left and Up go one back. The order of the
    // buttons counts, not their place on the panel.
    QTest::keyClick(buttons[1], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    // With button 1 disabled, Left from button 2 has to land on button 0.
    buttons[1]->setEnabled(false);
    QTest::keyClick(buttons[2], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "a disabled command is passed over";
    // From button 0 there is nothing before, so Up goes round to button 4, the last of the five.
    QTest::keyClick(buttons[0], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), buttons.last()) << "round from the first to the last";
}

TEST_F(RibbonBarTest, ThePanelHookReachesEveryPanelOnceWhetherBuiltBeforeOrAfter)
{
    // Asking for the panels makes sure that those of Home exist before the hook is set.
    ribbon.panels(0);
    QStringList seen;
    // Setting the hook calls it at once for panels that already exist; panels built later are
    // passed to it as they are made.
    ribbon.setPanelHook([&seen](RibbonPanel &panel) { seen.append(panel.caption()); });
    EXPECT_TRUE(seen.contains(QStringLiteral("Project")));
    // View is entered twice. Its panel must be reported once, when it is built, and not again on
    // the second visit.
    ribbon.setActiveCategory(2);
    ribbon.setActiveCategory(0);
    ribbon.setActiveCategory(2);
    ASSERT_EQ(ribbon.panels(2).size(), 1);
    EXPECT_EQ(seen.count(ribbon.panels(2)[0]->caption()), 1);
    // This reveals category 4, which the test never activates. Its panel must still reach the
    // hook, and just once.
    ASSERT_TRUE(ribbon.showContextCategories(2));
    ASSERT_EQ(ribbon.panels(4).size(), 1);
    EXPECT_EQ(seen.count(ribbon.panels(4)[0]->caption()), 1);
}

TEST_F(RibbonKeyTest, TheKeysOfCommandsInCategoriesNotShownYetWork)
{
    // Open (Ctrl+O) sits only in the second category, which has not been shown.
    bundle.write(QStringLiteral("ribbon"), 6, R"(<ribbon id="6">
  <application-button text="1710"><command id="40063"/></application-button>
  <category text="1712"><panel text="1720"><command id="40064" size="large"/></panel></category>
  <category text="1713"><panel text="1723"><command id="40065"/></panel></category>
</ribbon>)");
    QString error;
    ASSERT_TRUE(ribbon.loadFromResource(6, commands, &error)) << error.toStdString();
    // Home is active, so the category that holds 40065 has not been opened when its shortcut is
    // pressed.
    ASSERT_EQ(ribbon.activeCategory(), 0);
    QTest::keyClick(&ribbon, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(target.carriedOut.count(40065), 1u);
    // A definition without the command takes its key away again.
    bundle.write(QStringLiteral("ribbon"), 7, R"(<ribbon id="7">
  <application-button text="1710"><command id="40063"/></application-button>
  <category text="1712"><panel text="1720"><command id="40064" size="large"/></panel></category>
</ribbon>)");
    ASSERT_TRUE(ribbon.loadFromResource(7, commands, &error)) << error.toStdString();
    QTest::keyClick(&ribbon, Qt::Key_O, Qt::ControlModifier);
    // The total is still the 1 from the first press, so the second Ctrl+O carried nothing out.
    EXPECT_EQ(target.carriedOut.count(40065), 1u);
}

TEST_F(RibbonKeyTest, ACategoryWithMoreCommandsThanLettersAndDigitsInTheirNamesStillHasAKeyForEach)
{
    // Fifteen buttons named alike ("Copy"), as Korean names share no ASCII letter at all.
    QByteArray panel;
    // "Copy" offers four different letters, C, O, P and Y, so at least 11 of the 15 buttons need a
    // key that is not in their name.
    for (int i = 0; i < 15; ++i)
        panel += R"(<command id="57634"/>)";
    bundle.write(QStringLiteral("ribbon"), 7,
                 R"(<ribbon id="7"><application-button text="1710"/><category text="1712"><panel text="1720">)" + panel
                     + "</panel></category></ribbon>");
    QString error;
    ASSERT_TRUE(ribbon.loadFromResource(7, commands, &error)) << error.toStdString();
    // The keys can be asked for without bringing up the tips. They cover the active category, here
    // the only one.
    const QList<QChar> keys = ribbon.keyTips().commandKeys();
    ASSERT_EQ(keys.size(), 15);
    for (const QChar key : keys) {
        EXPECT_FALSE(key.isNull());
        // The buttons all share one command, so keys must be told apart by button and not by
        // command id.
        EXPECT_EQ(keys.count(key), 1) << QString(key).toStdString();
    }
}
