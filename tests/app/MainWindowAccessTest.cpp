/*
 * Drives the shown main window by key presses and reads it back through QAccessible, to check that
 * it can be used without a mouse or a view of the screen. SetUp opens a project and a parameter
 * table; the tests then move the focus with Tab, F6 or F10 and translate the focused widget into
 * an area name with areaOf, or compare the names, roles and descriptions that a screen reader
 * would get. They share the frame of the fixture and depend on its being the active window, since
 * the focus widget is looked up through QApplication.
 */
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/ProjectSearchPanel.h"
#include "frame/MainFrame.h"
#include "frame/RibbonStatusBarEx.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "history/HistoryPane.h"
#include "pack/StatusPane.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/ProjectSnapshots.h"
#include "resource.h"
#include "support/KeyboardReach.h"
#include "support/ProgramFrameFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {
const QString kAccel = QStringLiteral("Acceleration/Deceleration");

// The main window as a keyboard or screen reader user meets it: a project of
// two drives with the first one's acceleration group open in a view.
class MainWindowAccessTest : public ShownFrameFixture
{
protected:
    void SetUp() override
    {
        ShownFrameFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the frame is used.
        if (HasFatalFailure())
            return;
        openInFrame(storeProject(QStringLiteral("plant.vmproj"), {{QStringLiteral("Pump")}, {QStringLiteral("Fan")}}));
        QApplication::setActiveWindow(m_frame.get());
        openAccelView();
    }

    void openAccelView()
    {
        // The view is opened through the handler registered for the type of the group, the group
        // being found by its name under the first drive, Pump. If no group has that name, nothing
        // is opened and the check for the table after the loop reports it.
        for (IItem *group : project().GetProjectItem()->GetChildren().first()->GetChildren()) {
            if (group->GetName() == kAccel) {
                ASSERT_EQ(CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey())->OpenView(group), 1);
            }
        }
        ASSERT_NE(table(), nullptr);
    }

    // Looked up by object name at each call, so the pointer is not kept beyond the life of a view.
    // It is null while no parameter table is open.
    QTableWidget *table() const { return m_frame->findChild<QTableWidget *>(QStringLiteral("parameters")); }
    CExplorerPane &explorer() const { return *m_frame->explorerPane(); }

    // The areas that the focus visits while the key is pressed, in order, until it comes round.
    QStringList areasVisited(Qt::Key key, Qt::KeyboardModifiers modifiers, int presses)
    {
        // Neighbouring repeats are folded: explorer, explorer, table, explorer becomes explorer,
        // table, explorer. The number of presses alone ends the loop, so an area can occur again
        // once the focus has come round. The area where the focus starts is not recorded before
        // the first press.
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QWidget *focus = QApplication::focusWidget();
            // Each key goes to the widget that has the focus at that moment, as it would from a
            // real keyboard; the frame stands in when none has it.
            QTest::keyClick(focus ? focus : m_frame.get(), key, modifiers);
            const QString area = areaOf(QApplication::focusWidget());
            if (visited.isEmpty() || visited.last() != area)
                visited.append(area);
        }
        return visited;
    }

    QString areaOf(const QWidget *widget) const
    {
        // The exact widgets are tested before the walk up the parents, because the walk gives
        // broader answers: the table inside its MDI window would otherwise count as "document".
        // The parameter table must be open when this is called with a widget.
        if (!widget)
            return QStringLiteral("none");
        if (widget == explorer().GetSearch()->field())
            return QStringLiteral("search");
        if (widget == explorer().GetTree())
            return QStringLiteral("explorer");
        if (widget == table() || table()->isAncestorOf(widget))
            return QStringLiteral("table");
        for (const QWidget *parent = widget; parent; parent = parent->parentWidget()) {
            if (qobject_cast<const QMdiSubWindow *>(parent))
                return QStringLiteral("document");
            if (parent->objectName() == QStringLiteral("RibbonBar"))
                return QStringLiteral("ribbon");
            if (qobject_cast<const QStatusBar *>(parent))
                return QStringLiteral("status bar");
        }
        // A widget outside the known areas is reported by its class name, which then shows in the
        // failure text of the tests.
        return QString::fromLatin1(widget->metaObject()->className());
    }
};
} // namespace

TEST_F(MainWindowAccessTest, EveryFocusableControlOfBothLayoutsHasAName)
{
    // Comparing the joined list with an empty text, instead of testing for emptiness, makes a
    // failure print the offending controls.
    EXPECT_EQ(KeyboardReach::UnnamedFocusable(*m_frame).join(QStringLiteral("\n")).toStdString(), "") << "ribbon";
    m_frame->OnCommand(ID_VIEW_CLASSIC);
    EXPECT_EQ(KeyboardReach::UnnamedFocusable(*m_frame).join(QStringLiteral("\n")).toStdString(), "") << "classic";
}

TEST_F(MainWindowAccessTest, TabReachesTheExplorerTheSearchTheTableAndTheRibbon)
{
    explorer().GetTree()->setFocus();
    // 200 presses are meant to outlast one full round of the window. The checks ask whether an
    // area was met and leave the order open.
    const QStringList forward = areasVisited(Qt::Key_Tab, Qt::NoModifier, 200);
    for (const char *area : {"explorer", "search", "table", "ribbon", "status bar"})
        EXPECT_TRUE(forward.contains(QLatin1String(area))) << area << " in " << forward.join(u',').toStdString();

    table()->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
    const QStringList backward = areasVisited(Qt::Key_Backtab, Qt::ShiftModifier, 200);
    for (const char *area : {"explorer", "search", "table", "ribbon"})
        EXPECT_TRUE(backward.contains(QLatin1String(area))) << area << " in " << backward.join(u',').toStdString();
}

TEST_F(MainWindowAccessTest, TheHistoryPanesControlsHaveNamesAndTabAndF6ReachThem)
{
    // The snapshot gives the list a row that can be selected below; the names and the focus order
    // are then checked with a selection in place.
    ASSERT_EQ(ProjectSnapshots::Take(project(), QStringLiteral("as commissioned"), {}, nullptr),
              ProjectSnapshots::TakeResult::taken);
    m_frame->OnCommand(ID_VIEW_HISTORY);
    CHistoryPane &pane = *m_frame->history();
    QApplication::processEvents();
    pane.Refresh();
    pane.GetList()->setCurrentRow(0);
    // Without this the loop over the buttons further down would pass with nothing to check.
    ASSERT_FALSE(pane.GetCommandButtons().isEmpty());
    EXPECT_EQ(KeyboardReach::UnnamedFocusable(*m_frame).join(QStringLiteral("\n")).toStdString(), "");

    // Each call starts from the explorer tree, so the Tab run and the F6 run do not depend on each
    // other. The set keeps a control once, however often the focus comes round to it.
    const auto reached = [&](Qt::Key key, int presses) {
        QSet<QWidget *> inPane;
        explorer().GetTree()->setFocus();
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            if (QWidget *focus = QApplication::focusWidget(); pane.isAncestorOf(focus))
                inPane.insert(focus);
        }
        return inPane;
    };
    const QSet<QWidget *> byTab = reached(Qt::Key_Tab, 200);
    EXPECT_TRUE(byTab.contains(pane.GetScope()));
    EXPECT_TRUE(byTab.contains(pane.GetList()));
    EXPECT_TRUE(byTab.contains(pane.GetDetails()));
    for (QPushButton *button : pane.GetCommandButtons())
        EXPECT_TRUE(byTab.contains(button)) << button->text().toStdString();
    EXPECT_FALSE(reached(Qt::Key_F6, 8).isEmpty()) << "F6 comes to the pane";
}

TEST_F(MainWindowAccessTest, TheHistoryPaneFollowsTheExplorersSelection)
{
    CHistoryPane &pane = *m_frame->history();
    // The tree handle of an item is its QTreeWidgetItem, so the selection is made in the tree and
    // the pane has to learn of it from there.
    const auto select = [this](IItem *item) {
        explorer().GetTree()->selectNode(static_cast<QTreeWidgetItem *>(item->GetTreeHandle()));
    };
    // value() gives a null pointer for a missing index, which the ASSERT below can catch, where
    // operator[] could not be used that way.
    IItem *fan = project().GetProjectItem()->GetChildren().value(1);
    ASSERT_NE(fan, nullptr);
    select(fan->GetChildren().value(0));
    EXPECT_EQ(pane.GetScope()->currentText(), QStringLiteral("Fan")) << "a group shows its drive";
    select(project().GetProjectItem());
    EXPECT_EQ(pane.GetScope()->currentText(), QStringLiteral("Whole project"));
}

TEST_F(MainWindowAccessTest, F6GoesRoundEveryPaneAndShiftF6GoesBack)
{
    explorer().GetTree()->setFocus();
    const QStringList forward = areasVisited(Qt::Key_F6, Qt::NoModifier, 8);
    for (const char *area : {"explorer", "document", "ribbon", "status bar"})
        EXPECT_TRUE(forward.contains(QLatin1String(area))) << area << " in " << forward.join(u',').toStdString();
    ASSERT_GE(forward.size(), 2);
    // The focus stays where the forward run left it, so one step back must give the last area but
    // one. If the run ended with "document, ribbon", the answer has to be "document". At least two
    // entries are needed for that index, hence the ASSERT above.
    const QStringList back = areasVisited(Qt::Key_F6, Qt::ShiftModifier, 1);
    EXPECT_EQ(back.join(u',').toStdString(), forward[forward.size() - 2].toStdString());
}

TEST_F(MainWindowAccessTest, F10OpensTheFirstMenuOfTheClassicLayout)
{
    m_frame->OnCommand(ID_VIEW_CLASSIC);
    // Activated again after the change of layout, so that the focus set next counts for the
    // application.
    QApplication::setActiveWindow(m_frame.get());
    explorer().GetTree()->setFocus();
    QTest::keyClick(explorer().GetTree(), Qt::Key_F10);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction(), m_frame->findChild<QMenuBar *>()->actions().first());
    // An open popup would keep taking the input of what runs next.
    menu->close();
}

TEST_F(MainWindowAccessTest, StatusPanesReadAsCaptionAndValueAndTheZoomIsAButton)
{
    CRibbonStatusBarEx &bar = *m_frame->statusBarEx();
    const auto spoken = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    StatusPane *connection = bar.pane(ID_STATUS_CONNECTION);
    ASSERT_NE(connection, nullptr);
    connection->setText(QStringLiteral("Offline"));
    EXPECT_EQ(spoken(connection), QStringLiteral("Connection: Offline"));

    // This pane speaks a full phrase from the string table instead of caption and value. The
    // project is marked first and the frame told second, so the pane is read after both steps.
    StatusPane *changed = bar.pane(ID_STATUS_CHANGED);
    EXPECT_EQ(spoken(changed), Utils::LoadStringW(IDS_A11Y_NO_UNSAVED));
    project().GetProjectItem()->MarkModified();
    m_frame->OnModified();
    EXPECT_EQ(spoken(changed), Utils::LoadStringW(IDS_A11Y_UNSAVED));

    StatusPane *zoom = bar.pane(ID_STATUS_ZOOM_PANE);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(zoom)->role(), QAccessible::Button);
    // A mask, not a comparison: StrongFocus and WheelFocus contain the TabFocus bit as well and
    // are accepted.
    EXPECT_TRUE(zoom->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(spoken(zoom), QStringLiteral("Zoom: 100%"));
}

TEST_F(MainWindowAccessTest, ExplorerNodesSayTheirKindAndLevel)
{
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(explorer().GetTree());
    QStringList descriptions;
    for (int i = 0; i < tree->childCount(); ++i) {
        // The role filter skips children that are not nodes, such as header cells. Name and
        // description are joined, so the node Plant with the description "project, level 1" gives
        // "Plant: project, level 1"; levels count from 1.
        if (QAccessibleInterface *node = tree->child(i); node->role() == QAccessible::TreeItem)
            descriptions.append(node->text(QAccessible::Name) + QStringLiteral(": ")
                                + node->text(QAccessible::Description));
    }
    EXPECT_TRUE(descriptions.contains(QStringLiteral("Plant: project, level 1")))
        << descriptions.join(u'\n').toStdString();
    EXPECT_TRUE(descriptions.contains(QStringLiteral("Pump: drive, level 2")))
        << descriptions.join(u'\n').toStdString();
}

TEST_F(MainWindowAccessTest, TheMenuKeyAndShiftF10OpenTheExplorersMenuBelowTheSelectedNode)
{
    ExplorerTree *tree = explorer().GetTree();
    auto *drive = static_cast<QTreeWidgetItem *>(project().GetProjectItem()->GetChildren().first()->GetTreeHandle());
    tree->selectNode(drive);
    tree->setFocus();
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}}) {
        QStringList entries;
        QPoint at;
        // Set before the key is sent, because the menu has to be read and closed while keyClick is
        // still under way. The checks that follow use the copies in entries and at, not the menu,
        // which is closed by then.
        QTimer::singleShot(0, [&entries, &at] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (const QAction *action : menu->actions())
                    entries.append(action->text());
                at = menu->pos();
                menu->close();
            }
        });
        QTest::keyClick(tree, key, modifiers);
        // Only the part of the resource text before the first line break is the menu entry: "A\nB"
        // would be looked up as "A".
        EXPECT_TRUE(entries.contains(Utils::LoadStringW(ID_EXPLORER_ADD_OBJECT).section(u'\n', 0, 0)))
            << entries.join(u',').toStdString();
        // visualItemRect answers in coordinates of the viewport, so the corner is mapped from
        // there and not from the tree itself.
        EXPECT_EQ(at, tree->viewport()->mapToGlobal(tree->visualItemRect(drive).bottomLeft()));
        EXPECT_EQ(tree->selectedNode(), drive);
    }
}

TEST_F(MainWindowAccessTest, TheKeyboardStartsInTheExplorer)
{
    // A new frame is used because the one from SetUp has already had a view opened in it. No
    // setFocus is called here: the place of the focus must come from the window.
    makeFrame(m_dialogs);
    m_frame->show();
    QApplication::setActiveWindow(m_frame.get());
    EXPECT_EQ(QApplication::focusWidget(), explorer().GetTree());
}

TEST_F(MainWindowAccessTest, TheLayoutChoiceAndThePaneTogglesAreCheckedWhileTheyHold)
{
    CCommandManager &commands = m_frame->commands();
    // updateAction comes first because it brings the action up to date with the frame. The answer
    // is also false for an action that cannot be checked.
    const auto checked = [&commands](unsigned id) {
        CCommandAction *action = commands.action(id);
        commands.updateAction(action);
        return action->isCheckable() && action->isChecked();
    };
    EXPECT_TRUE(checked(ID_VIEW_RIBBON));
    EXPECT_FALSE(checked(ID_VIEW_CLASSIC));
    EXPECT_TRUE(checked(ID_VIEW_EXPLORER));
    EXPECT_FALSE(checked(ID_VIEW_UNDO_HISTORY));
    // The pane is switched on before the layout changes, so the next checks also show that its
    // state outlives the change, while the two layout entries exclude each other.
    m_frame->OnCommand(ID_VIEW_UNDO_HISTORY);
    m_frame->OnCommand(ID_VIEW_CLASSIC);
    EXPECT_TRUE(checked(ID_VIEW_UNDO_HISTORY));
    EXPECT_TRUE(checked(ID_VIEW_CLASSIC));
    EXPECT_FALSE(checked(ID_VIEW_RIBBON));
}

TEST_F(MainWindowAccessTest, TheStripOfTheDocumentsTabsIsShownToScreenReaders)
{
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(m_frame->findChild<QMdiArea *>());
    QStringList tabs;
    for (int i = 0; i < area->childCount(); ++i) {
        if (QAccessibleInterface *child = area->child(i); child->role() == QAccessible::PageTabList) {
            for (int tab = 0; tab < child->childCount(); ++tab) {
                // Just the children with the role of a tab are taken, since a tab strip can expose
                // its scroll buttons too.
                if (child->child(tab)->role() == QAccessible::PageTab)
                    tabs.append(child->child(tab)->text(QAccessible::Name));
            }
        }
    }
    EXPECT_EQ(tabs, QStringList{QStringLiteral("Pump - ") + kAccel});
}

TEST_F(MainWindowAccessTest, TheSearchFieldsDescriptionSaysHowManyMatchesThereAre)
{
    ProjectSearchPanel &search = *explorer().GetSearch();
    // The order matters: the query without a match comes last, and the check after the loop relies
    // on its result still being shown.
    for (const char *query : {"Acceleration time", "no such parameter"}) {
        search.field()->setText(QString::fromLatin1(query));
        search.searchNow();
        // Rules out that the next comparison passes with two empty texts.
        EXPECT_FALSE(search.status()->text().isEmpty());
        EXPECT_EQ(search.field()->accessibleDescription(), search.status()->text()) << query;
    }
    EXPECT_EQ(search.field()->accessibleDescription(), Utils::LoadStringW(IDS_SEARCH_NO_MATCHES));
    search.field()->clear();
    search.searchNow();
    EXPECT_EQ(search.field()->accessibleDescription(), QString());
}
