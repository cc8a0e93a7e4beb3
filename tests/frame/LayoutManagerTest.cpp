/*
 * Tests the manager that swaps a main window between two command layouts, style 1 with a menu bar
 * and toolbars and style 2 with a ribbon. Init hands it the window and the commands, a layout is
 * built hidden when first asked for, ShowInitial picks the starting style and SwitchTo changes it
 * later. The fixture runs this on a shown window and reads the result from the visibility and
 * position of the real bars. The plain tests at the end build their own manager, because they
 * depend on what happens before, during or without Init.
 */
#include "frame/UI_ClassicLayout.h"
#include "frame/UI_LayoutManager.h"
#include "frame/UI_RibbionLayout.h"

#include "framework/CommandManager.h"
#include "framework/CommandTarget.h"
#include "pack/RibbonBar.h"
#include "resource.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setCentralWidget(new QTextEdit);
        frame.resize(1400, 800);
        // No style is shown here, so each test starts with the current style at 0 and chooses its
        // own with ShowInitial.
        manager.Init(&frame, &commands);
        frame.show();
    }

    // GetLayout builds a missing layout on request, so calling this helper or the next can itself
    // create one. The casts rely on ID 1 being the classic layout and ID 2 the ribbon.
    CUI_ClassicLayout *classic() const { return static_cast<CUI_ClassicLayout *>(manager.GetLayout(1)); }
    CUI_RibbionLayout *ribbon() const { return static_cast<CUI_RibbionLayout *>(manager.GetLayout(2)); }

    bool classicShown() const
    {
        const QList<QToolBar *> bars = classic()->bars();
        return std::all_of(bars.begin(), bars.end(), [](QToolBar *bar) { return bar->isVisible(); });
    }
    // Not the opposite of classicShown: with some bars visible and others hidden, both return
    // false.
    bool classicHidden() const
    {
        const QList<QToolBar *> bars = classic()->bars();
        return std::none_of(bars.begin(), bars.end(), [](QToolBar *bar) { return bar->isVisible(); });
    }

    // The toolbars' IDs ordered as they stand in their row, left to right;
    // empty when they are not all in one row below the menu bar.
    std::vector<unsigned> toolbarRow()
    {
        // Toolbar moves take effect in the window's layout pass, so pending events have to run
        // before the geometry is read.
        QApplication::processEvents();
        const int menuBottom = classic()->menuBarHolder()->geometry().bottom();
        std::vector<std::pair<int, unsigned>> placed;
        int row = -1;
        for (unsigned id : CUI_ClassicLayout::kToolBars) {
            const QRect geometry = classic()->toolBar(id)->geometry();
            if (frame.toolBarArea(classic()->toolBar(id)) != Qt::TopToolBarArea || geometry.top() <= menuBottom)
                return {};
            // A row of -1 means no bar has been measured yet. The first bar sets the row and the
            // others must share its top edge: tops of 30, 30 and 60 give an empty result.
            if (row >= 0 && geometry.top() != row)
                return {};
            row = geometry.top();
            placed.emplace_back(geometry.left(), id);
        }
        // Pairs compare by their first member, the left edge, so the IDs come out in screen order
        // whatever order kToolBars has.
        std::sort(placed.begin(), placed.end());
        std::vector<unsigned> ids;
        ids.reserve(placed.size());
        for (const auto &[x, id] : placed)
            ids.push_back(id);
        return ids;
    }

    // The order of these members matters. The command manager takes the address of the target, and
    // the layout manager, declared after the frame and the commands it was given, is destroyed
    // before them.
    CCmdTarget target;
    CCommandManager commands{&target};
    QMainWindow frame;
    CUI_LayoutManager manager;
    const std::vector<unsigned> kRow{IDR_TOOLBAR_STANDARD, IDR_TOOLBAR_PROJECT, IDR_TOOLBAR_VIEW, IDR_TOOLBAR_HELP};
};

TEST_F(LayoutTest, InitBuildsBothLayoutsHidden)
{
    ASSERT_NE(classic(), nullptr);
    ASSERT_NE(ribbon(), nullptr);
    // 0 means that no layout has been shown yet, although both now exist.
    EXPECT_EQ(manager.GetCurrentStyle(), 0);
    EXPECT_TRUE(classicHidden());
    EXPECT_FALSE(ribbon()->ribbonBar()->isVisible());
    EXPECT_EQ(classic()->bars().size(), 5); // menu bar and four toolbars
    EXPECT_EQ(classic()->GetStyleId(), 1);
    EXPECT_EQ(ribbon()->GetStyleId(), 2);
    EXPECT_EQ(classic()->GetStyleName(), QStringLiteral("Menus and Toolbars"));
    EXPECT_EQ(ribbon()->GetStyleName(), QStringLiteral("Ribbon"));
    EXPECT_EQ(classic()->toolBar(IDR_TOOLBAR_STANDARD)->windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(manager.GetLayout(3), nullptr);
    EXPECT_EQ(manager.GetLayout(3), nullptr); // a lookup adds nothing
    EXPECT_EQ(ribbon()->ribbonBar()->categoryCount(), 6);
}

TEST_F(LayoutTest, ShowInitialWithTheRibbonStyle)
{
    manager.ShowInitial(2);
    EXPECT_EQ(manager.GetCurrentStyle(), 2);
    EXPECT_TRUE(ribbon()->ribbonBar()->isVisible());
    EXPECT_TRUE(classicHidden());
}

// Any other stored style would leave the window without a way to switch.
class UnknownStyleTest : public LayoutTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(UnknownStyleTest, ShowsTheRibbonAndSwitchingStillWorks)
{
    manager.ShowInitial(GetParam());
    EXPECT_EQ(manager.GetCurrentStyle(), 2);
    EXPECT_TRUE(ribbon()->ribbonBar()->isVisible());
    EXPECT_TRUE(classicHidden());
    manager.SwitchTo(1);
    EXPECT_EQ(manager.GetCurrentStyle(), 1);
    EXPECT_TRUE(classicShown());
}

// Values on both sides of the valid styles 1 and 2, including 0, which is also the current style
// before anything is shown.
INSTANTIATE_TEST_SUITE_P(Styles, UnknownStyleTest, ::testing::Values(0, 3, 7, -1));

TEST_F(LayoutTest, SwitchingRestoresTheToolbarOrderEachTime)
{
    manager.ShowInitial(2);
    manager.SwitchTo(1);
    EXPECT_EQ(manager.GetCurrentStyle(), 1);
    EXPECT_TRUE(classicShown());
    EXPECT_FALSE(ribbon()->ribbonBar()->isVisible());
    EXPECT_EQ(toolbarRow(), kRow);

    // The user moves bars about; the next showing puts them back.
    frame.addToolBar(Qt::LeftToolBarArea, classic()->toolBar(IDR_TOOLBAR_PROJECT));
    // This puts the help bar before the standard one. Together with the project bar in the left
    // area, both the order and the row are now wrong.
    frame.insertToolBar(classic()->toolBar(IDR_TOOLBAR_STANDARD), classic()->toolBar(IDR_TOOLBAR_HELP));
    EXPECT_TRUE(toolbarRow().empty());
    // The second round shows that the order is restored on every showing, not just after the first
    // move.
    for (int round = 0; round < 2; ++round) {
        manager.SwitchTo(2);
        EXPECT_TRUE(classicHidden());
        EXPECT_TRUE(ribbon()->ribbonBar()->isVisible());
        manager.SwitchTo(1);
        EXPECT_TRUE(classicShown());
        EXPECT_EQ(toolbarRow(), kRow) << "round " << round;
    }
}

TEST_F(LayoutTest, SwitchingToTheCurrentStyleChangesNothing)
{
    manager.ShowInitial(1);
    frame.addToolBar(Qt::LeftToolBarArea, classic()->toolBar(IDR_TOOLBAR_PROJECT));
    manager.SwitchTo(1);
    // Showing the classic layout again would have put this bar back in the top area, so its
    // staying on the left proves that the call did no work.
    EXPECT_EQ(frame.toolBarArea(classic()->toolBar(IDR_TOOLBAR_PROJECT)), Qt::LeftToolBarArea);
}

TEST_F(LayoutTest, ContextCategoriesFollowMessage1282)
{
    manager.ShowInitial(2);
    RibbonBar *bar = ribbon()->ribbonBar();
    // The first argument must be 1 for the message to count; the second shows the categories when
    // it is 1 and hides them when it is 0. Showing them also activates one of their tabs.
    EXPECT_EQ(manager.OnShowContextCategory(1, 1), 0);
    EXPECT_TRUE(bar->isContextVisible(1));
    EXPECT_EQ(bar->categoryContext(bar->activeCategory()), 1u);

    // Already visible: left as it is, even if the user chose another tab.
    bar->setActiveCategory(0);
    manager.OnShowContextCategory(1, 1);
    EXPECT_EQ(bar->activeCategory(), 0);

    manager.OnShowContextCategory(0, 0); // wParam other than 1: nothing
    EXPECT_TRUE(bar->isContextVisible(1));
    manager.OnShowContextCategory(1, 0);
    EXPECT_FALSE(bar->isContextVisible(1));

    manager.SwitchTo(1);
    EXPECT_EQ(manager.OnShowContextCategory(1, 1), 0); // the classic layout has none
    // The ribbon still exists while hidden. Its context was switched off above, and the message
    // must not reach it while the classic layout is current.
    EXPECT_FALSE(bar->isContextVisible(1));
}

TEST_F(LayoutTest, PrepareCloseDocksAFloatingMenuBar)
{
    manager.ShowInitial(1);
    QToolBar *menu = classic()->menuBarHolder();
    ASSERT_NE(classic()->menuBar(), nullptr);
    EXPECT_FALSE(classic()->menuBar()->actions().isEmpty());
    // QToolBar::isFloating reports whether the bar is a window of its own, so setting the window
    // flags floats it without simulating a drag.
    menu->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint); // as the toolbar is when floated
    manager.PrepareClose();
    EXPECT_FALSE(menu->isFloating());
    EXPECT_EQ(frame.toolBarArea(menu), Qt::TopToolBarArea);
}

// The bars of a layout that was never shown cost nothing: each layout is
// built, hidden, the first time it is needed, and the hook hears of it once.
TEST(LayoutManager, BuildsEachLayoutWhenItIsFirstNeeded)
{
    CCmdTarget target;
    CCommandManager commands(&target);
    QMainWindow frame;
    CUI_LayoutManager manager;
    manager.Init(&frame, &commands);
    QList<int> built;
    manager.SetBuiltHook([&](CUI_LayoutBase &layout) { built.append(layout.GetStyleId()); });
    // Only direct children of the frame are counted, so a toolbar nested inside another widget
    // would not change the number.
    const auto classicBars = [&frame] { return frame.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly).size(); };
    EXPECT_EQ(classicBars(), 0);
    EXPECT_EQ(frame.findChild<RibbonBar *>(), nullptr);

    manager.ShowInitial(2);
    EXPECT_EQ(built, QList<int>{2});
    EXPECT_NE(frame.findChild<RibbonBar *>(), nullptr);
    EXPECT_EQ(classicBars(), 0);

    manager.SwitchTo(1);
    // The extra parentheses keep the macro from reading the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(built, (QList<int>{2, 1}));
    EXPECT_EQ(classicBars(), 5); // the menu bar's holder and four toolbars
    manager.SwitchTo(2);
    manager.SwitchTo(1);
    // Going back and forth reuses both layouts, so the hook adds no further entries.
    EXPECT_EQ(built, (QList<int>{2, 1}));
}

TEST(LayoutManager, AHookSetLaterHearsOfTheLayoutsAlreadyBuilt)
{
    CCmdTarget target;
    CCommandManager commands(&target);
    QMainWindow frame;
    CUI_LayoutManager manager;
    manager.Init(&frame, &commands);
    manager.ShowInitial(1);
    QList<int> built;
    manager.SetBuiltHook([&](CUI_LayoutBase &layout) { built.append(layout.GetStyleId()); });
    // Setting the hook reports the layout built earlier straight away, and the later switch adds
    // only the new one.
    EXPECT_EQ(built, QList<int>{1});
    manager.SwitchTo(2);
    EXPECT_EQ(built, (QList<int>{1, 2}));
}

TEST(LayoutManager, WithoutInitThereIsNoLayout)
{
    CUI_LayoutManager manager;
    EXPECT_EQ(manager.GetLayout(1), nullptr);
    EXPECT_EQ(manager.GetLayout(2), nullptr);
    // With no window to build in, even a valid style is not taken up and the current style stays
    // 0.
    manager.ShowInitial(2);
    EXPECT_EQ(manager.GetCurrentStyle(), 0);
}

TEST(LayoutManager, BrokenRibbonResourceStillLeavesBothLayouts)
{
    CCmdTarget target;
    CCommandManager commands(&target, QStringLiteral(":/no-such-bundle"));
    QMainWindow frame;
    CUI_LayoutManager manager;
    manager.Init(&frame, &commands);
    // These must be fatal assertions, since the pointer is dereferenced just below.
    ASSERT_NE(manager.GetLayout(1), nullptr);
    ASSERT_NE(manager.GetLayout(2), nullptr);
    EXPECT_EQ(manager.GetLayout(1)->Create(), 0);
    manager.ShowInitial(2);
    manager.SwitchTo(1);
    EXPECT_EQ(manager.GetCurrentStyle(), 1);
}

} // namespace
