// Undo and redo of the project's steps, through the main frame on the real core plug-in.
#include "app/ProgramModel.h"
#include "app/ProjectDialogs.h"
#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "frame/MainFrame.h"
#include "frame/RibbonStatusBarEx.h"
#include "frame/UndoHistoryList.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/AppImpl.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/UndoHistory.h"
#include "resource.h"
#include "support/ProgramFrameFixture.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Serves both as the key of the property group and as the name of the group's item, so the two
// must agree.
const QString kAccel = QStringLiteral("Acceleration/Deceleration");
const QString kAccelCode = QStringLiteral("P2.00"); // 0.0 to 6000.0 s, one decimal
// The column of the parameter table that holds the editable value.
constexpr int kValueColumn = 2;

// Tests make a change the way a user does, in the explorer or in a parameter view, then run undo
// and redo as frame commands. After each step they compare the project's items with what the
// explorer, the views and the status bar show, since a step must bring both along.
class UndoFromFrameTest : public ShownFrameFixture
{
protected:
    // Stores the project "Plant" with the drives Pump 1 to Pump 3 under the
    // file name; P2.00 of Pump 2 is 120 (12.0 s), the others keep the default.
    QString storePlant(const QString &fileName)
    {
        return storeProject(
            fileName,
            {{QStringLiteral("Pump 1")},
             {QStringLiteral("Pump 2"), QStringLiteral("K240"), QStringLiteral("1.6"), {{kAccel, kAccelCode, 120}}},
             {QStringLiteral("Pump 3")}});
    }
    void openPlant(const QString &fileName = QStringLiteral("plant.vmproj"))
    {
        openInFrame(storePlant(fileName));
        // Assertions in the helpers end the helper alone, so a failed open is caught here before
        // the project is touched.
        if (HasFatalFailure())
            return;
        // The tests of the changed mark count on starting from an unchanged project.
        ASSERT_FALSE(changed());
    }

    static IPropertyGroup *accelOf(IItem *drive) { return drive->GetDriveData()->GetPropertyGroup(kAccel); }
    IItem *projectItem() const { return project().GetProjectItem(); }
    // Looks the drive up by name on each call and gives null if there is none. Call it again after
    // a step that removes or restores a drive, instead of keeping the pointer.
    IItem *drive(const QString &name) const
    {
        for (IItem *child : projectItem()->GetChildren()) {
            if (child->GetName() == name)
                return child;
        }
        return nullptr;
    }
    // The stored number is in tenths, so 25.5 s reads as 255. A missing drive or value gives -1,
    // which cannot be a real value because the range starts at 0.
    int accelStored(const QString &driveName) const
    {
        IItem *item = drive(driveName);
        return item ? accelOf(item)->GetInt(kAccelCode, -1) : -1;
    }
    QStringList driveNames() const
    {
        QStringList names;
        for (const IItem *child : projectItem()->GetChildren())
            names.append(child->GetName());
        return names;
    }
    // The labels that the drives give the explorer (name and count of changed values).
    QStringList driveLabels() const
    {
        QStringList labels;
        for (const IItem *child : projectItem()->GetChildren())
            labels.append(child->GetLabel());
        return labels;
    }
    // The labels of the explorer's nodes below the project item, in order.
    QStringList explorerDrives() const
    {
        QStringList labels;
        // Null when the tree is empty; the loop condition then yields an empty list.
        const QTreeWidgetItem *projectNode = tree()->topLevelItem(0);
        for (int i = 0; projectNode && i < projectNode->childCount(); ++i)
            labels.append(projectNode->child(i)->text(0));
        return labels;
    }
    bool changed() const { return projectItem()->IsModified() != 0; }
    // The status bar's changed pane and the title's mark, as the window shows them.
    bool shownChanged() const
    {
        const CRibbonStatusBarEx *bar = m_frame->statusBarEx();
        const QString pane = bar->elementText(bar->indexOf(ID_STATUS_CHANGED));
        // The pane has text exactly when the window is marked as modified. A disagreement fails
        // the test here, so returning one of the two is enough.
        EXPECT_EQ(pane.isEmpty(), !m_frame->isWindowModified());
        return m_frame->isWindowModified();
    }
    // The count of this stack includes steps that were undone and can still be redone.
    QUndoStack &steps() const { return project().undoHistory().stack(); }
    ExplorerTree *tree() const { return m_frame->explorerPane()->GetTree(); }
    CINV_TreeManipulator &manipulator() const { return m_model->treeManipulator(); }
    // The item's tree handle is its explorer node, so the item must already be in the tree.
    void select(const IItem *item) const { tree()->selectNode(static_cast<QTreeWidgetItem *>(item->GetTreeHandle())); }
    // The command's state as its menu entry and ribbon button get it.
    CCmdUI stateOf(unsigned id) const
    {
        CCmdUI ui(id);
        ui.DoUpdate(*m_frame, true);
        return ui;
    }
    // A failed assertion leaves this helper but not the test that called it.
    void command(unsigned id) { ASSERT_TRUE(m_frame->OnCommand(id)) << id; }

    // The value cell of P2.00 in the open view of the drive's group.
    QTableWidgetItem *accelCell(const QString &driveName)
    {
        // The drive must exist, as its children are read without a check. From there on, a missing
        // group, handler, view or table gives null, which callers can test for.
        IItem *group = nullptr;
        for (IItem *child : drive(driveName)->GetChildren()) {
            if (child->GetName() == kAccel)
                group = child;
        }
        IItem_UI_Handler *handler = group ? CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey())
                                          : nullptr;
        if (!handler || !handler->OpenView(group))
            return nullptr;
        // OpenView brings the group's window to the front, so the active window is the one whose
        // table is wanted.
        const QMdiSubWindow *window = m_frame->documentArea()->activeSubWindow();
        auto *table = window ? window->widget()->findChild<QTableWidget *>(QStringLiteral("parameters")) : nullptr;
        // P2.00 is the first row of its group.
        return table ? table->item(0, kValueColumn) : nullptr;
    }
    void rename(const IItem *item, const QString &text)
    {
        // The rename applies to the selected node, so the selection comes first.
        select(item);
        ASSERT_EQ(manipulator().BeginRename(), 1);
        ASSERT_NE(tree()->editControl(), nullptr);
        tree()->editControl()->setText(text);
        // Return commits the edit; setting the text alone leaves the item's name as it was.
        QTest::keyClick(tree()->editControl(), Qt::Key_Return);
    }
    void deleteInExplorer(const IItem *item)
    {
        select(item);
        // Deleting asks for confirmation, so the answer must be waiting before the call.
        m_prompts.queueAnswer(IPromptService::IdYes);
        manipulator().DeleteSelected();
    }
    void pasteOntoProject(IItem *copied)
    {
        ASSERT_EQ(CClipboardHelper().Copy(copied), 1);
        // The paste goes into the selected item, and a drive belongs below the project.
        select(projectItem());
        manipulator().Paste();
    }
    void addDrive(const QString &name)
    {
        // The callback stands in for the dialog: it takes the first object on offer, which must
        // exist, gives it the name and returns true as OK would.
        manipulator().SetAddObjectDialog([name](const QList<CObjectProperty> &objects, AddObjectChoice &choice) {
            choice = {objects.first().GetHandlerKey(), objects.first().GetObject(), name};
            return true;
        });
        select(projectItem());
        manipulator().AddObject();
        // Takes the callback out again, so a later call does not add a drive under this name.
        manipulator().SetAddObjectDialog(nullptr);
    }
};

// In stored order, so comparing with it also checks that a drive came back to its place and not to
// the end.
const QStringList kPlantDrives = {QStringLiteral("Pump 1"), QStringLiteral("Pump 2"), QStringLiteral("Pump 3")};
} // namespace

TEST_F(UndoFromFrameTest, AValueEditIsOneStepTakenBackAndDoneAgain)
{
    openPlant();
    QTableWidgetItem *cell = accelCell(QStringLiteral("Pump 2"));
    ASSERT_NE(cell, nullptr);
    cell->setText(QStringLiteral("25.5"));
    // 25.5 s is kept as 255 tenths; the undo below must bring back the stored 120, shown as 12.0.
    ASSERT_EQ(accelStored(QStringLiteral("Pump 2")), 255);
    ASSERT_EQ(steps().count(), 1);
    EXPECT_EQ(steps().undoText(), QStringLiteral("Change P2.00 of Pump 2 to 25.5"));

    QTableWidget *table = cell->tableWidget();
    // Moves away from the edited row 0, so that a refresh which resets the selection or jumps to
    // the edited cell shows up in the row check.
    table->setCurrentCell(2, 2);
    const QHeaderView *header = table->horizontalHeader();
    // Measured before the undo, to be compared after the view has refreshed itself.
    const int lastColumnWidth = header->sectionSize(header->count() - 1);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2")), 120);
    EXPECT_EQ(accelCell(QStringLiteral("Pump 2"))->text(), QStringLiteral("12.0")) << "the open view follows";
    EXPECT_EQ(table->currentRow(), 2) << "the view keeps the user's row";
    EXPECT_EQ(header->sectionSize(header->count() - 1), lastColumnWidth) << "and its stretched last column";
    command(ID_EDIT_REDO);
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2")), 255);
    EXPECT_EQ(accelCell(QStringLiteral("Pump 2"))->text(), QStringLiteral("25.5"));

    // Above the limit of 6000.0, so the edit is refused and the stack keeps the one step it had,
    // undone and redone before.
    accelCell(QStringLiteral("Pump 2"))->setText(QStringLiteral("99999"));
    EXPECT_EQ(steps().count(), 1) << "a refused edit is no step";
}

TEST_F(UndoFromFrameTest, AnExplorerRenameIsTakenBackWithItsLabel)
{
    openPlant();
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    ASSERT_EQ(driveNames().first(), QStringLiteral("Pump A"));
    EXPECT_EQ(steps().undoText(), QStringLiteral("Rename drive Pump 1 to Pump A"));

    command(ID_EDIT_UNDO);
    EXPECT_EQ(driveNames(), kPlantDrives);
    // The nodes are compared with the drives' own labels rather than with names, as a label can
    // also carry the number of changed values.
    EXPECT_EQ(explorerDrives(), driveLabels());
    command(ID_EDIT_REDO);
    EXPECT_EQ(driveNames().first(), QStringLiteral("Pump A"));
    // All values of this drive are defaults, so its label is the bare name.
    EXPECT_EQ(explorerDrives().first(), QStringLiteral("Pump A"));

    // The project item takes the same path as a drive, but its step has a text of its own.
    rename(projectItem(), QStringLiteral("Works"));
    EXPECT_EQ(steps().undoText(), QStringLiteral("Rename project Plant to Works"));
    command(ID_EDIT_UNDO);
    EXPECT_EQ(projectItem()->GetName(), QStringLiteral("Plant"));
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), projectItem()->GetLabel());
}

TEST_F(UndoFromFrameTest, ADeletedDriveComesBackWithItsValuesAtItsPlace)
{
    openPlant();
    deleteInExplorer(drive(QStringLiteral("Pump 2")));
    // The middle drive is deleted, so that restoring it in the wrong position would be seen.
    ASSERT_EQ(driveNames(), (QStringList{QStringLiteral("Pump 1"), QStringLiteral("Pump 3")}));
    EXPECT_EQ(steps().undoText(), QStringLiteral("Delete drive Pump 2"));

    command(ID_EDIT_UNDO);
    EXPECT_EQ(driveNames(), kPlantDrives);
    EXPECT_EQ(explorerDrives(), driveLabels());
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2")), 120);
    // The drive must return with its parameter groups as well; an untouched drive of the same
    // project gives the number to expect.
    EXPECT_EQ(drive(QStringLiteral("Pump 2"))->GetChildren().size(),
              drive(QStringLiteral("Pump 1"))->GetChildren().size());

    // Done again from the history, the delete takes the current drive too.
    select(drive(QStringLiteral("Pump 2")));
    // Makes sure the drive about to vanish is the current one, or the checks after the redo would
    // not test the replacement.
    ASSERT_EQ(project().GetCurrentDrive(), drive(QStringLiteral("Pump 2")));
    command(ID_EDIT_REDO);
    EXPECT_EQ(driveNames(), (QStringList{QStringLiteral("Pump 1"), QStringLiteral("Pump 3")}));
    EXPECT_EQ(explorerDrives(), driveLabels());
    // The current drive must be an item the project still has. A pointer left on the removed
    // drive, or null, fails here.
    EXPECT_TRUE(projectItem()->GetChildren().contains(project().GetCurrentDrive()));
    EXPECT_TRUE(stateOf(ID_DRIVE_CONNECTION_SETTINGS).m_bEnabled) << "the commands reach a drive of the project";
}

TEST_F(UndoFromFrameTest, AnEarlierEditFindsItsDriveAgainAfterTheDriveCameBack)
{
    openPlant();
    // The edit is recorded on the drive as it was before the delete. After the delete is undone,
    // undo and redo of this older step must act on the drive that now stands in the project: 300
    // goes back to 120 and then to 300 again.
    accelCell(QStringLiteral("Pump 2"))->setText(QStringLiteral("30.0"));
    deleteInExplorer(drive(QStringLiteral("Pump 2")));
    command(ID_EDIT_UNDO); // the delete
    command(ID_EDIT_UNDO); // the edit, on the drive brought back
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2")), 120);
    command(ID_EDIT_REDO);
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2")), 300);
}

TEST_F(UndoFromFrameTest, APastedDriveIsTakenAwayAndPastedAgain)
{
    openPlant();
    pasteOntoProject(drive(QStringLiteral("Pump 2")));
    // The name Pump 2 is taken, so the copy gets a number, and it is placed last.
    const QStringList pasted = kPlantDrives + QStringList{QStringLiteral("Pump 2 (2)")};
    ASSERT_EQ(driveNames(), pasted);
    EXPECT_EQ(steps().undoText(), QStringLiteral("Paste drive Pump 2 (2)"));

    command(ID_EDIT_UNDO);
    EXPECT_EQ(driveNames(), kPlantDrives);
    EXPECT_EQ(explorerDrives(), driveLabels());
    command(ID_EDIT_REDO);
    // The redo must give the same name and place as the first paste, not a further number.
    EXPECT_EQ(driveNames(), pasted);
    EXPECT_EQ(explorerDrives(), driveLabels());
    EXPECT_EQ(accelStored(QStringLiteral("Pump 2 (2)")), 120) << "the copy keeps the values";
}

TEST_F(UndoFromFrameTest, AnAddedDriveIsTakenAwayAndAddedAgain)
{
    openPlant();
    addDrive(QStringLiteral("Fan"));
    const QStringList added = kPlantDrives + QStringList{QStringLiteral("Fan")};
    // The new drive goes to the end of the list, and the redo below must put it there again.
    ASSERT_EQ(driveNames(), added);
    EXPECT_EQ(steps().undoText(), QStringLiteral("Add drive Fan"));

    command(ID_EDIT_UNDO);
    EXPECT_EQ(driveNames(), kPlantDrives);
    EXPECT_EQ(explorerDrives(), driveLabels());
    command(ID_EDIT_REDO);
    EXPECT_EQ(driveNames(), added);
    EXPECT_EQ(explorerDrives(), driveLabels());
}

TEST_F(UndoFromFrameTest, TheCommandsAreDisabledWithoutAStepAndNameTheStepOtherwise)
{
    openPlant();
    // Brings the actions up to date before their texts are read.
    m_frame->commands().updateAll();
    for (const unsigned id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        const CCmdUI state = stateOf(id);
        EXPECT_FALSE(state.m_bEnabled) << id;
        // The resource string has several parts separated by line breaks, the first being the menu
        // text. With no step to name, the command shows just that part.
        EXPECT_EQ(state.m_strText, Utils::LoadStringW(id).section(u'\n', 0, 0)) << id;
        EXPECT_EQ(m_frame->commands().action(id)->iconText(),
                  id == ID_EDIT_UNDO ? QStringLiteral("Undo") : QStringLiteral("Redo"));
    }
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    EXPECT_TRUE(stateOf(ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(stateOf(ID_EDIT_UNDO).m_strText, QStringLiteral("&Undo Rename drive Pump 1 to Pump A"));
    EXPECT_FALSE(stateOf(ID_EDIT_REDO).m_bEnabled);

    // This takes back the only step, so the two commands swap their states: undo is disabled and
    // redo now names the step.
    command(ID_EDIT_UNDO);
    EXPECT_FALSE(stateOf(ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(stateOf(ID_EDIT_REDO).m_strText, QStringLiteral("&Redo Rename drive Pump 1 to Pump A"));
    // The menus and the ribbon show the commands' actions.
    m_frame->commands().updateAll();
    // An action keeps the text of the last updateAll, while stateOf asks the frame anew each time,
    // hence the update before this check.
    EXPECT_EQ(m_frame->commands().action(ID_EDIT_REDO)->text(), QStringLiteral("&Redo Rename drive Pump 1 to Pump A"));
    // A button shows the short label, its tooltip the step.
    EXPECT_EQ(m_frame->commands().action(ID_EDIT_REDO)->iconText(), QStringLiteral("Redo"));
    // The tooltip is the menu text without the ampersand that marks the access key.
    EXPECT_EQ(m_frame->commands().action(ID_EDIT_REDO)->toolTip(),
              QStringLiteral("Redo Rename drive Pump 1 to Pump A"));
    EXPECT_FALSE(m_frame->commands().action(ID_EDIT_UNDO)->isEnabled());
}

TEST_F(UndoFromFrameTest, TheChangedMarkFollowsTheSavedState)
{
    openPlant();
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    EXPECT_TRUE(changed());
    command(ID_EDIT_UNDO);
    // The opened state counts as saved, so undoing back to it clears the mark without any save.
    EXPECT_FALSE(changed()) << "back at the state opened";
    EXPECT_FALSE(shownChanged());
    command(ID_EDIT_REDO);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(shownChanged());

    // Saving moves the saved state to after the rename. From here the mark works the other way
    // round: undo sets it and redo clears it.
    command(ID_PROJECT_SAVE);
    EXPECT_FALSE(changed());
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(changed()) << "before the save";
    EXPECT_TRUE(shownChanged());
    command(ID_EDIT_REDO);
    EXPECT_FALSE(changed()) << "back at the save";
    EXPECT_FALSE(shownChanged());
}

TEST_F(UndoFromFrameTest, AChangeThatIsNoStepKeepsTheProjectChangedWhateverIsUndone)
{
    openPlant();
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    // As a drive read marks it.
    m_model->services().SetProjectModified();
    // The mark set outside the stack cannot be undone, so reaching the opened state again must not
    // make the project look unchanged.
    command(ID_EDIT_UNDO);
    EXPECT_TRUE(changed());
    command(ID_EDIT_REDO);
    EXPECT_TRUE(changed());
}

TEST_F(UndoFromFrameTest, ANewProjectStaysChangedWhateverIsUndone)
{
    ASSERT_EQ(project().Create({QStringLiteral("Fresh"), QString(), QStringLiteral("Axis 1"), QStringLiteral("K240"),
                                QStringLiteral("1.6")}),
              1);
    // The project was created directly and not by a command, so the explorer has to be rebuilt
    // before addDrive can select the project's node.
    manipulator().RebuildTree(nullptr);
    ASSERT_TRUE(changed());
    addDrive(QStringLiteral("Fan"));
    ASSERT_EQ(steps().count(), 1);
    command(ID_EDIT_UNDO);
    // The project was never saved, so even with all steps undone there is no saved state to be
    // back at.
    EXPECT_TRUE(changed());
}

TEST_F(UndoFromFrameTest, ClosingOrOpeningAProjectEmptiesTheHistory)
{
    openPlant();
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    m_prompts.queueAnswer(IPromptService::IdNo); // the changes are not saved
    // The second file has the same content, so the original names show that the renamed project
    // was replaced, and the empty stack that its step went with it.
    openPlant(QStringLiteral("other.vmproj"));
    EXPECT_EQ(steps().count(), 0);
    EXPECT_EQ(driveNames(), kPlantDrives);

    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump C"));
    // Closing a changed project asks whether to save, so the answer is queued before the command.
    m_prompts.queueAnswer(IPromptService::IdNo);
    command(ID_PROJECT_CLOSE);
    // Checked first, because the state of the undo command is then asked for with no project open.
    ASSERT_FALSE(project().HasProject());
    EXPECT_EQ(steps().count(), 0);
    EXPECT_FALSE(stateOf(ID_EDIT_UNDO).m_bEnabled);
}

TEST_F(UndoFromFrameTest, TheHistoryPaneListsTheStepsAndTheViewCommandTogglesIt)
{
    openPlant();
    QDockWidget *pane = m_frame->undoHistoryPane();
    ASSERT_NE(pane, nullptr);
    // The pane starts hidden, so the first view command shows it and the second hides it.
    EXPECT_FALSE(pane->isVisible());
    command(ID_VIEW_UNDO_HISTORY);
    EXPECT_TRUE(pane->isVisible());
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    deleteInExplorer(drive(QStringLiteral("Pump 3")));
    auto *view = pane->findChild<UndoHistoryList *>();
    ASSERT_NE(view, nullptr);
    // The state as opened, then each step.
    ASSERT_EQ(view->count(), 3);
    EXPECT_EQ(view->item(1)->text(), QStringLiteral("Rename drive Pump 1 to Pump A"));
    // A row's number equals the steps done to reach it: row 0 is the opened state and row 2
    // follows the delete. The row of the present state is bold.
    EXPECT_EQ(view->stateRow(), 2);
    EXPECT_TRUE(view->item(2)->font().bold());
    // A click on the first row goes back to the state as opened.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(0)).center());
    EXPECT_EQ(driveNames(), kPlantDrives);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(view->item(0)->font().bold());
    EXPECT_FALSE(view->item(2)->font().bold());
    command(ID_VIEW_UNDO_HISTORY);
    EXPECT_FALSE(pane->isVisible());
}

TEST_F(UndoFromFrameTest, KeysMoveThroughTheHistoryAndOnlyEnterOrSpaceTakesAStep)
{
    openPlant();
    command(ID_VIEW_UNDO_HISTORY);
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    auto *view = m_frame->undoHistoryPane()->findChild<UndoHistoryList *>();
    ASSERT_NE(view, nullptr);
    const QStringList renamed = driveNames();
    // Up moves from row 1 to row 0. The current row changes but the state stays at row 1, so the
    // two have to be kept apart.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_EQ(driveNames(), renamed) << "moving the focus takes no step";
    EXPECT_EQ(view->stateRow(), 1);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // Return on row 0 undoes the rename and Space on row 1 does it again, so the order of the
        // keys matters.
        view->setCurrentRow(key == Qt::Key_Return ? 0 : 1);
        QTest::keyClick(view, key);
        EXPECT_EQ(driveNames(), key == Qt::Key_Return ? kPlantDrives : renamed);
        EXPECT_EQ(view->stateRow(), key == Qt::Key_Return ? 0 : 1);
    }
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(driveNames(), renamed);
}

TEST_F(UndoFromFrameTest, TheKeysUndoAndRedoInTheMainWindow)
{
    openPlant();
    rename(drive(QStringLiteral("Pump 1")), QStringLiteral("Pump A"));
    // Shortcuts reach the actions only in the active window, so the test waits until the frame is
    // active.
    QApplication::setActiveWindow(m_frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    tree()->setFocus();
    // The shortcut of a disabled action does not fire, and the action learns of the new step only
    // through this update.
    m_frame->commands().updateAll();
    // The cases build on each other: every key starts from the state the one before left, undo and
    // redo in turn. Ctrl+Y and Ctrl+Shift+Z must both redo.
    const struct
    {
        QKeyCombination keys;
        const char *firstDrive;
    } cases[] = {
        {Qt::ControlModifier | Qt::Key_Z, "Pump 1"},
        {Qt::ControlModifier | Qt::Key_Y, "Pump A"},
        {Qt::ControlModifier | Qt::Key_Z, "Pump 1"},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, "Pump A"},
    };
    for (const auto &c : cases) {
        QTest::keyClick(tree(), c.keys.key(), c.keys.keyboardModifiers());
        // Undo and redo have just swapped, so without this the action for the next key would still
        // be disabled.
        m_frame->commands().updateAll();
        EXPECT_EQ(driveNames().first(), QString::fromUtf8(c.firstDrive));
    }
}
