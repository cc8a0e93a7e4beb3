/*
 * Drives a docked explorer pane with command updates, commands, key presses and mouse clicks, and
 * checks what reaches the items, the UI handler, the prompts and the clipboard. The fixture's
 * tests start from project "Alpha" with drives D1 and D2, each holding a group. They set the
 * answers a TestItem gives, select its node and then act, because the pane's commands work on the
 * selected item. Results are read back from the recorders the fixture owns or from the tree's
 * editor.
 */
#include "ExplorerTestSupport.h"

#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerTree.h"
#include "framework/CommandTarget.h"
#include "host/AppImpl.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "resource.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>

using namespace ExplorerTest;

namespace {
// The test with nothing selected loops over this list and expects each entry to be handled and
// disabled, so a command that stays enabled without a selection does not belong here.
const QList<unsigned> kPaneCommands = {ID_EXPLORER_ADD_OBJECT, ID_EXPLORER_DELETE, ID_EXPLORER_ITEM_COMMAND,
                                       ID_EXPLORER_RENAME,     ID_EDIT_COPY,       ID_EDIT_PASTE};

class ExplorerPaneTest : public ExplorerFixture
{
protected:
    // The base class has to run first: makeTestProject needs the project, the pane and the
    // manipulator it creates.
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    }
    // Enabled and "unset" are starting values the pane has to overwrite. A test that expects a
    // disabled command or an empty text would otherwise pass even if the pane did nothing.
    CCmdUI update(unsigned id)
    {
        CCmdUI ui(id);
        ui.m_bEnabled = true;
        ui.m_strText = QStringLiteral("unset");
        ui.DoUpdate(*pane, true);
        return ui;
    }
    // Calls the pane directly, so the result tells whether the key was consumed. Tests that care
    // about the effect of a key send it to the tree or the editor instead.
    bool pressed(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return pane->PreTranslateKey(&event);
    }
    // visualItemRect answers in viewport coordinates, while the double click is sent to the
    // window, so the point has to be mapped up to it.
    QPoint windowPoint(const IItem *item) const
    {
        const ExplorerTree *tree = pane->GetTree();
        return tree->viewport()->mapTo(window.get(), tree->visualItemRect(nodeOf(item)).center());
    }
    TestItem *drive() const { return testItem(QStringLiteral("D1")); }
    TestItem *group() const { return testItem(QStringLiteral("D1.G")); }
};

TEST_F(ExplorerPaneTest, PaneShowsItsCaptionAndTheTreeUnderItsControlId)
{
    EXPECT_EQ(pane->windowTitle(), Utils::LoadStringW(IDS_EXPLORER_CAPTION));
    EXPECT_FALSE(pane->windowTitle().isEmpty());
    EXPECT_EQ(pane->findChild<ExplorerTree *>(QStringLiteral("4387")), pane->GetTree());
    EXPECT_EQ(pane->GetTree()->imageList(), &services().GetImageList());
    // The same project gets a new root item. The count is 1 because drives sit below the root, and
    // a rebuild that kept the old nodes would give 2.
    makeTestProject({QStringLiteral("D1")});
    EXPECT_EQ(pane->GetTree()->topLevelItemCount(), 1) << "the manipulator draws into the pane's tree";
}

// Needs no fixture, as nodes can be made without a project or a plug-in. The new node belongs to
// no tree yet, so the test has to own it.
TEST(ExplorerTreeNodes, AMadeNodeCarriesItsItemAndImageAndOthersCarryNone)
{
    ExplorerTree tree;
    int item = 0;
    std::unique_ptr<QTreeWidgetItem> node(tree.makeNode(QStringLiteral("Pump"), 3, &item));
    EXPECT_EQ(node->treeWidget(), nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Pump"));
    EXPECT_TRUE(node->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(ExplorerTree::nodeData(node.get()), &item);
    EXPECT_EQ(ExplorerTree::nodeImage(node.get()), 3);

    // A node that did not come from makeNode and a null node must both be accepted. Image 0
    // therefore does not prove that a node was made with an item, but a null data pointer tells
    // them apart here.
    QTreeWidgetItem plain(QStringList{QStringLiteral("Other")});
    const QTreeWidgetItem *const others[] = {&plain, nullptr};
    for (const QTreeWidgetItem *other : others) {
        EXPECT_EQ(ExplorerTree::nodeData(other), nullptr);
        EXPECT_EQ(ExplorerTree::nodeImage(other), 0);
    }
}

// The fixture's own pane has a manipulator attached, so a second pane is created and left without
// one. Each entry point has to cope with that and report that it did nothing.
TEST_F(ExplorerPaneTest, WithoutAManipulatorThePaneHandlesNothing)
{
    CExplorerPane lone;
    CCmdUI ui(ID_EXPLORER_DELETE);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(lone.OnCommand(ID_EXPLORER_DELETE));
    EXPECT_FALSE(lone.OnUpdateCommand(ui));
    EXPECT_FALSE(lone.HandlesCommand(ID_EXPLORER_DELETE));
    EXPECT_FALSE(lone.PreTranslateKey(&enter));
    EXPECT_EQ(lone.OnDoubleClick(), 0);
}

TEST_F(ExplorerPaneTest, WithNothingSelectedEveryCommandIsDisabled)
{
    select(nullptr);
    for (unsigned id : kPaneCommands) {
        SCOPED_TRACE(id);
        const CCmdUI ui = update(id);
        // Checking the handled flag as well shows that the disabled state is an answer and not
        // merely the lack of one.
        EXPECT_TRUE(ui.m_bHandled);
        EXPECT_FALSE(ui.m_bEnabled);
    }
    EXPECT_EQ(update(ID_EXPLORER_ITEM_COMMAND).m_strText, QString());
}

TEST_F(ExplorerPaneTest, CommandStatesFollowTheSelectedItem)
{
    struct Case
    {
        const char *title;
        std::function<void(TestItem &)> setUp;
        unsigned id;
        bool enabled;
    };
    // Rename is enabled for the answer 1 only: 2 is refused just like 0, so testing for nonzero
    // would be wrong. In the last case the item would accept a group, but nothing has been copied,
    // so paste stays disabled.
    const QList<Case> cases = {
        {"add object where no handler offers one", [](TestItem &) {}, ID_EXPLORER_ADD_OBJECT, false},
        {"delete allowed", [](TestItem &) {}, ID_EXPLORER_DELETE, true},
        {"delete refused", [](TestItem &i) { i.canDelete = 0; }, ID_EXPLORER_DELETE, false},
        {"no item command", [](TestItem &) {}, ID_EXPLORER_ITEM_COMMAND, false},
        {"an item command", [](TestItem &i) { i.hasCommand = 1; }, ID_EXPLORER_ITEM_COMMAND, true},
        {"rename 1", [](TestItem &) {}, ID_EXPLORER_RENAME, true},
        {"rename 2", [](TestItem &i) { i.canRename = 2; }, ID_EXPLORER_RENAME, false},
        {"rename 0", [](TestItem &i) { i.canRename = 0; }, ID_EXPLORER_RENAME, false},
        {"copy allowed", [](TestItem &) {}, ID_EDIT_COPY, true},
        {"copy refused", [](TestItem &i) { i.canCopy = 0; }, ID_EDIT_COPY, false},
        {"paste without an object", [](TestItem &i) { i.pasteKey = kGroupKey; }, ID_EDIT_PASTE, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // All cases share one item, so its answers go back to the defaults first. Without this,
        // "delete refused" would leave canDelete at 0 for the cases after it.
        TestItem *item = group();
        item->canDelete = item->canRename = item->canCopy = 1;
        item->hasCommand = 0;
        item->pasteKey.clear();
        c.setUp(*item);
        select(item);
        EXPECT_EQ(update(c.id).m_bEnabled, c.enabled);
    }
}

TEST_F(ExplorerPaneTest, AddObjectIsEnabledWhereTheHandlersOfferAnObject)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    IItem *projectItem = project->GetProjectItem();
    IItem *pump = projectItem->GetChildren().first();
    QList<CObjectProperty> offered;
    CObjectHandlerFactory::GetInstance().GetObjectList(pump, offered);
    // Guards the last expectation: if a handler did offer an object below the drive, a disabled
    // command would be the wrong result.
    ASSERT_TRUE(offered.isEmpty()) << "the core plug-in offers nothing below a drive";
    select(projectItem);
    EXPECT_TRUE(update(ID_EXPLORER_ADD_OBJECT).m_bEnabled);
    select(pump);
    EXPECT_FALSE(update(ID_EXPLORER_ADD_OBJECT).m_bEnabled);
}

// The text comes from the item itself, while running the command goes to the UI handler registered
// for the item's type key. The recorded list shows that it ran once and for this item.
TEST_F(ExplorerPaneTest, ItemCommandShowsTheItemsCommandText)
{
    group()->hasCommand = 1;
    group()->commandText = QStringLiteral("Auto-tune");
    select(group());
    EXPECT_EQ(update(ID_EXPLORER_ITEM_COMMAND).m_strText, QStringLiteral("Auto-tune"));
    EXPECT_TRUE(pane->OnCommand(ID_EXPLORER_ITEM_COMMAND));
    EXPECT_EQ(uiHandler.commands, QList<IItem *>({group()}));
}

TEST_F(ExplorerPaneTest, PasteIsEnabledForAnObjectTheItemAccepts)
{
    // The source is not part of the tree; it only puts an object with the group key on the
    // clipboard.
    TestItem source(kGroupKey, QStringLiteral("Copied"));
    ASSERT_EQ(CClipboardHelper().Copy(&source), 1);
    group()->pasteKey = kGroupKey;
    select(group());
    EXPECT_TRUE(update(ID_EDIT_PASTE).m_bEnabled);
    // The clipboard and the selection stay as they were, so only the item's answer changes. The
    // state must be worked out anew at each update.
    group()->pasteKey = kProjectKey;
    EXPECT_FALSE(update(ID_EDIT_PASTE).m_bEnabled);
}

TEST_F(ExplorerPaneTest, TheSelectedItemIsAskedFirst)
{
    // The item refuses deletion but claims the delete command as its own. By the pane's rule the
    // command would be disabled, so an enabled state can only come from the item.
    drive()->canDelete = 0;
    drive()->ownCommand = ID_EXPLORER_DELETE;
    select(drive());
    EXPECT_TRUE(update(ID_EXPLORER_DELETE).m_bEnabled) << "the item's answer stands";
    EXPECT_TRUE(pane->HandlesCommand(ID_EXPLORER_DELETE));
    EXPECT_TRUE(pane->OnCommand(ID_EXPLORER_DELETE));
    EXPECT_EQ(drive()->ownCommandRuns, 1);
    EXPECT_TRUE(prompts.shown().isEmpty()) << "the pane's delete did not run";
    EXPECT_FALSE(pane->HandlesCommand(ID_PROJECT_SAVE));
}

TEST_F(ExplorerPaneTest, CopyPutsTheCurrentItemOnTheClipboard)
{
    select(group());
    EXPECT_TRUE(pane->OnCommand(ID_EDIT_COPY));
    CClipboardHelper header;
    header.ReadTypeKey();
    EXPECT_EQ(header.GetTypeKey(), kGroupKey);

    // The text serves as a marker: a refused copy must leave the clipboard untouched, not empty
    // it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    drive()->canCopy = 0;
    select(drive());
    pane->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// --- keys ---

TEST_F(ExplorerPaneTest, KeysWithoutAnEditor)
{
    struct Case
    {
        int key;
        int canRename;
        bool consumed;
    };
    const QList<Case> cases = {{Qt::Key_Return, 1, true},  {Qt::Key_Enter, 1, true}, {Qt::Key_Delete, 1, true},
                               {Qt::Key_F2, 1, true},      {Qt::Key_F2, 2, false},   {Qt::Key_F2, 0, false},
                               {Qt::Key_Escape, 1, false}, {Qt::Key_A, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.key, 16).toStdString() + " rename " + std::to_string(c.canRename));
        group()->canRename = c.canRename;
        select(group());
        EXPECT_EQ(pressed(c.key), c.consumed);
        // F2 with rename answer 1 opens an editor. It has to be closed here, or the next case
        // would send its key while an edit is in progress.
        if (editor())
            QTest::keyClick(editor(), Qt::Key_Escape);
    }
}

TEST_F(ExplorerPaneTest, EnterOpensTheSelectedItem)
{
    select(group());
    QTest::keyClick(pane->GetTree(), Qt::Key_Return);
    EXPECT_EQ(uiHandler.views, QList<IItem *>({group()}));
}

TEST_F(ExplorerPaneTest, DeleteAsksToDeleteTheSelectedItem)
{
    select(group());
    QTest::keyClick(pane->GetTree(), Qt::Key_Delete);
    ASSERT_EQ(prompts.shown().size(), 1);
    // The prompt uses the name "D1.G" and not the label "[D1.G]".
    EXPECT_EQ(prompts.shown().first().text, QStringLiteral("Delete D1.G?"));
}

TEST_F(ExplorerPaneTest, F2OpensTheEditorWithTheNameAndEnterRenames)
{
    // The pointer is kept because group() searches by the name "D1.G" and would find nothing once
    // the item is called "Speed".
    TestItem *item = group();
    select(item);
    QTest::keyClick(pane->GetTree(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("D1.G")) << "the name, not the label";
    // The whole name starts out selected, which is why the single Delete below empties the field.
    EXPECT_EQ(editor()->selectedText(), QStringLiteral("D1.G"));

    // Delete edits the text while the editor is open.
    QTest::keyClick(editor(), Qt::Key_Delete);
    EXPECT_TRUE(prompts.shown().isEmpty());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QString());

    QTest::keyClicks(editor(), QStringLiteral("Speed"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(item->GetName(), QStringLiteral("Speed"));
    EXPECT_EQ(nodeOf(item)->text(0), QStringLiteral("[Speed]")) << "the manipulator set the label";
}

TEST_F(ExplorerPaneTest, EscapeCancelsTheEdit)
{
    select(group());
    // The editor exists only if the rename has begun, so the test must stop here otherwise.
    ASSERT_EQ(manipulator().BeginRename(), 1);
    editor()->setText(QStringLiteral("Other"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(group()->GetName(), QStringLiteral("D1.G"));
    EXPECT_EQ(nodeOf(group())->text(0), QStringLiteral("[D1.G]"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(events.seen.isEmpty());
}

TEST_F(ExplorerPaneTest, FocusLeavingTheEditorEndsTheEditWithTheText)
{
    // Held across the rename, since a lookup by the old name would fail afterwards.
    TestItem *item = group();
    select(item);
    ASSERT_EQ(manipulator().BeginRename(), 1);
    editor()->setText(QStringLiteral("Torque"));
    // Losing focus commits the text just as Enter does; only Escape drops it. The focus change
    // relies on the window being active, which SetUp waits for.
    pane->GetTree()->setFocus();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(item->GetName(), QStringLiteral("Torque"));
}

TEST_F(ExplorerPaneTest, F2OnAnItemThatRefusesANewNameOpensNoEditor)
{
    // Both ways into the editor are tried, the key and a direct BeginRename, as each must respect
    // the refusal.
    group()->canRename = 2;
    select(group());
    QTest::keyClick(pane->GetTree(), Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(manipulator().BeginRename(), 0) << "the pane refused the editor";
}

TEST_F(ExplorerPaneTest, AClickOnTheSelectedLabelOpensNoEditorSoCopyActsOnTheItem)
{
    group()->canRename = 1;
    select(group());
    QTest::mouseClick(pane->GetTree()->viewport(), Qt::LeftButton, {},
                      pane->GetTree()->visualItemRect(nodeOf(group())).center());
    // Item views delay an edit started by a click until the double click interval is over, so
    // checking at once would prove nothing. The extra 100 ms gives such an editor time to appear.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(pane->OnCommand(ID_EDIT_COPY));
    CClipboardHelper header;
    header.ReadTypeKey();
    EXPECT_EQ(header.GetTypeKey(), kGroupKey);
    EXPECT_EQ(group()->GetName(), QStringLiteral("D1.G"));
}

// --- double click ---

TEST_F(ExplorerPaneTest, DoubleClickOpensAndDoesNotToggleAnOpenedNode)
{
    TestItem *item = testItem(QStringLiteral("Alpha"));
    // The first round answers 1: the view opens and the node keeps its expansion. The second
    // answers 0: no view opens and the node toggles. The view count is therefore 1 after both
    // rounds, as the list is not cleared in between.
    for (int opens : {1, 0}) {
        SCOPED_TRACE(opens);
        item->activate = opens;
        const bool wasExpanded = nodeOf(item)->isExpanded();
        // Sent to the native window, so the events take the route of real mouse input to the tree.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, windowPoint(item));
        EXPECT_EQ(selectedName(), QStringLiteral("Alpha"));
        EXPECT_EQ(uiHandler.views.size(), 1);
        EXPECT_EQ(nodeOf(item)->isExpanded(), opens ? wasExpanded : !wasExpanded);
    }
    // The first click fell on the selected label; a double click starts no edit.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_EQ(editor(), nullptr);
}

} // namespace
