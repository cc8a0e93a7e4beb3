/*
 * Operates the explorer tree through its manipulator, partly by calls and partly by simulated
 * keys, clicks and drops. The tests compare the tree's nodes with the project items behind them
 * and with the events and prompts that were recorded. Most use a project of test items, whose
 * answers can be set per item; deleting and adding drives run on the real plug-in. Many operations
 * act on the selected item, so select usually comes first. A derived fixture adds a command
 * manager and a hook for the context menu.
 */
#include "ExplorerTestSupport.h"

#include "explorer/ExplorerTree.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/AppImpl.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "project/INV_ProjectUtil.h"
#include "project/UndoHistory.h"
#include "resource.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

using namespace ExplorerTest;

namespace {
// The event names are UTF-16 constants, converted once here so that they can be compared with the
// recorded names.
const QString kStatusBar = QString::fromUtf16(Events::kStatusBar);
const QString kConnectInfo = QString::fromUtf16(Events::kConnectInfo);
const QString kProjectRename = QString::fromUtf16(Events::kProjectRename);

class TreeManipulatorTest : public ExplorerFixture
{
protected:
    // Opens the editor on the item, types the text and presses Enter, as a user does.
    void rename(const IItem *item, const QString &text)
    {
        // BeginRename works on the selected item and takes no argument, so the selection has to
        // come first.
        select(item);
        ASSERT_EQ(manipulator().BeginRename(), 1);
        ASSERT_NE(editor(), nullptr);
        editor()->setText(text);
        // Return ends the edit as a user would. After a refused name an editor is open again, so
        // callers have to check for one.
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    QPoint centreOf(const IItem *item) const
    {
        // The result is in global coordinates, as rightClickAt expects. The item must have a node
        // in the tree.
        const ExplorerTree *tree = pane->GetTree();
        return tree->viewport()->mapToGlobal(tree->visualItemRect(nodeOf(item)).center());
    }
};

TEST_F(TreeManipulatorTest, RebuildWithoutProjectOrRootLeavesTheTreeEmpty)
{
    // This drive is not part of the project. Its communication object shows that a rebuild which
    // displays nothing registers with nothing either.
    TestItem drive(driveKey(), QStringLiteral("Loose"));
    TestComm &comm = drive.withComm();
    // The project has no root yet.
    EXPECT_EQ(manipulator().RebuildTree(&drive), 1);
    EXPECT_EQ(pane->GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(manipulator().RebuildTree(nullptr), 1);
    EXPECT_EQ(pane->GetTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(comm.clients.isEmpty());
    EXPECT_EQ(manipulator().GetCurrentItem(), nullptr);
}

TEST_F(TreeManipulatorTest, RebuildShowsTheWholeProjectOpenWithTheProjectSelected)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    // Each level is indented by two blanks, and a test item's label is its name in brackets.
    EXPECT_EQ(treeText(),
              QStringList({QStringLiteral("[Alpha]"), QStringLiteral("  [D1]"), QStringLiteral("    [D1.G]"),
                           QStringLiteral("  [D2]"), QStringLiteral("    [D2.G]")}));
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("D1"), QStringLiteral("D2.G")}) {
        const TestItem *item = testItem(name);
        ASSERT_NE(nodeOf(item), nullptr) << name.toStdString();
        EXPECT_EQ(ExplorerTree::nodeData(nodeOf(item)), item);
        // A node without children has nothing to open, so D2.G passes by the second condition.
        EXPECT_TRUE(nodeOf(item)->isExpanded() || nodeOf(item)->childCount() == 0);
    }
    EXPECT_EQ(selectedName(), QStringLiteral("Alpha"));
    EXPECT_EQ(manipulator().GetCurrentItem(), testItem(QStringLiteral("Alpha")));
}

TEST_F(TreeManipulatorTest, AProjectOfMoreThanAThousandDrivesShowsThemClosed)
{
    // 1000 is the largest number of drives still shown open, and 1001 is the first shown closed.
    for (const int drives : {1000, 1001}) {
        SCOPED_TRACE(drives);
        makeTestProject(driveNames(drives));
        const bool closed = drives > 1000;
        // Open, each drive has a line for itself and one for its group: 1 + 2 * 1000 = 2001.
        // Closed, the groups are left out: 1 + 1001 = 1002.
        EXPECT_EQ(treeText().size(), closed ? 1 + drives : 1 + 2 * drives);
        const QTreeWidgetItem *drive = nodeOf(testItem(QStringLiteral("D7")));
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->isExpanded(), !closed);
        // By default Qt draws the indicator for nodes with children. A closed drive has no child
        // nodes yet, so it has to ask for the indicator itself.
        EXPECT_EQ(drive->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, closed)
            << "a closed drive still shows that it can be opened";
        EXPECT_TRUE(nodeOf(project->GetProjectItem())->isExpanded());
    }
}

TEST_F(TreeManipulatorTest, AClosedDriveGetsItsGroupsWhenOpenedByKeyOrWhenOneIsSelected)
{
    makeTestProject(driveNames(1001));
    ExplorerTree *tree = pane->GetTree();
    TestItem *opened = testItem(QStringLiteral("D5"));
    TestItem *group = testItem(QStringLiteral("D5.G"));
    // Groups of a closed drive exist in the project but get no node until the drive is opened or a
    // group is selected.
    EXPECT_EQ(nodeOf(group), nullptr);
    // A relabel of a group not shown yet is seen once it is.
    group->SetName(QStringLiteral("Renamed"));
    manipulator().OnItemChanged(group);
    select(opened);
    // The Right key opens the current node, so the drive has to be selected beforehand.
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_NE(nodeOf(group), nullptr);
    EXPECT_EQ(nodeOf(group)->parent(), nodeOf(opened));
    EXPECT_EQ(nodeOf(group)->text(0), QStringLiteral("[Renamed]"));
    EXPECT_EQ(ExplorerTree::nodeData(nodeOf(group)), group);
    QTest::keyClick(tree, Qt::Key_Left);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(nodeOf(opened)->childCount(), 1) << "opened again, the drive keeps its groups";

    // The group has no node yet, so selecting it has to fill and open its drive on the way.
    TestItem *found = testItem(QStringLiteral("D900.G"));
    ASSERT_EQ(manipulator().SelectItem(found), 1);
    EXPECT_EQ(selectedName(), QStringLiteral("D900.G"));
    EXPECT_TRUE(nodeOf(testItem(QStringLiteral("D900")))->isExpanded());
    EXPECT_EQ(manipulator().GetCurrentItem(), found);

    // A drive put back by an undo, or pasted, comes closed as well, at its place.
    auto *added = new TestItem(driveKey(), QStringLiteral("New"));
    added->AddChild(new TestItem(kGroupKey, QStringLiteral("New.G")));
    // The drive goes in as fourth child, at index 3. Its node has to take the same index and not
    // go to the end of the list.
    project->GetProjectItem()->InsertChild(3, added);
    EXPECT_EQ(manipulator().AddItem(project->GetProjectItem(), added), 1);
    ASSERT_NE(nodeOf(added), nullptr);
    EXPECT_EQ(nodeOf(project->GetProjectItem())->indexOfChild(nodeOf(added)), 3);
    EXPECT_FALSE(nodeOf(added)->isExpanded());
    EXPECT_EQ(manipulator().SelectItem(testItem(QStringLiteral("New.G"))), 1);
    EXPECT_EQ(selectedName(), QStringLiteral("New.G"));
}

TEST_F(TreeManipulatorTest, RebuildDrawsTheTreeOnlyWhenItIsComplete)
{
    makeTestProject({QStringLiteral("D1")});
    QList<bool> drawing;
    // onLabel runs when the label is read, which happens while the tree is being filled. It
    // records whether the tree was allowed to paint at that moment.
    testItem(QStringLiteral("D1.G"))->onLabel = [&] { drawing.append(pane->GetTree()->updatesEnabled()); };
    manipulator().RebuildTree(nullptr);
    // One entry, and it is false: the label was read once during the rebuild, with painting off.
    EXPECT_EQ(drawing, QList<bool>({false}));
    EXPECT_TRUE(pane->GetTree()->updatesEnabled());
}

TEST_F(TreeManipulatorTest, RebuildRegistersWithEachDrivesCommunicationObject)
{
    makeTestProject({QStringLiteral("D1")});
    // The drive gets this object after makeTestProject has built the tree, so another rebuild is
    // needed to register. The manipulator must then be in the list once.
    TestComm &comm = testItem(QStringLiteral("D1"))->withComm();
    manipulator().RebuildTree(nullptr);
    EXPECT_EQ(comm.clients, QList<ICommNotifyClient *>({&manipulator()}));
}

TEST_F(TreeManipulatorTest, ImageOfAnUnknownTypeKeyIsZeroAndTheKeyIsKept)
{
    const QImage image(16, 16, QImage::Format_RGB32);
    // An image is registered for the groups' key alone, which leaves the project's key unknown to
    // the image list.
    services().AddImage(kGroupKey, &image, Qt::magenta);
    const int groupImage = services().GetImageIndices().at(kGroupKey);
    makeTestProject({QStringLiteral("D1")});

    EXPECT_EQ(ExplorerTree::nodeImage(nodeOf(testItem(QStringLiteral("Alpha")))), 0);
    // at finds the key because building the tree has stored it, with index 0.
    EXPECT_EQ(services().GetImageIndices().at(kProjectKey), 0);
    EXPECT_EQ(ExplorerTree::nodeImage(nodeOf(testItem(QStringLiteral("D1.G")))), groupImage);
}

TEST_F(TreeManipulatorTest, ItemChangesRelabelTheirNodes)
{
    makeTestProject({QStringLiteral("D1")});
    TestItem *group = testItem(QStringLiteral("D1.G"));
    // The new name does not reach the node by itself. The notice that follows makes the
    // manipulator read the label again.
    group->SetName(QStringLiteral("Renamed"));
    manipulator().OnItemChanged(group);
    EXPECT_EQ(nodeOf(group)->text(0), QStringLiteral("[Renamed]"));
    group->SetName(QStringLiteral("Again"));
    manipulator().OnItemStateChanged(group);
    EXPECT_EQ(nodeOf(group)->text(0), QStringLiteral("[Again]"));

    project->GetProjectItem()->SetName(QStringLiteral("Beta"));
    // OnModified names no item; the node that it relabels is that of the project.
    manipulator().OnModified();
    EXPECT_EQ(pane->GetTree()->topLevelItem(0)->text(0), QStringLiteral("[Beta]"));

    // An item whose node went with a clear is left alone.
    manipulator().ClearTree();
    manipulator().OnItemChanged(group);
    EXPECT_EQ(pane->GetTree()->topLevelItemCount(), 0);
}

TEST_F(TreeManipulatorTest, TheProjectNodeShowsTheChangedMarkBesideItsNameNotInIt)
{
    makeTestProject({QStringLiteral("D1")});
    IItem *item = project->GetProjectItem();
    QTreeWidgetItem *node = pane->GetTree()->topLevelItem(0);
    const QString name = node->text(0);
    // The mark has to appear, go and come back. The last value leaves the project modified, which
    // the rebuild below needs.
    for (const bool modified : {true, false, true}) {
        SCOPED_TRACE(modified);
        modified ? item->MarkModified() : item->MarkSaved();
        manipulator().OnModified();
        EXPECT_EQ(ExplorerTree::badge(node), modified ? Utils::LoadStringW(IDS_STATUS_CHANGED) : QString());
        // The badge is kept apart from the node's text, so the name must read the same with and
        // without the mark.
        EXPECT_EQ(node->text(0), name);
    }
    // A rebuilt tree shows the mark at once.
    manipulator().RebuildTree(nullptr);
    EXPECT_EQ(ExplorerTree::badge(pane->GetTree()->topLevelItem(0)), Utils::LoadStringW(IDS_STATUS_CHANGED));
}

TEST_F(TreeManipulatorTest, AChangeBelowADriveRelabelsTheDriveAndNoOtherNode)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    TestItem *drive = testItem(QStringLiteral("D1"));
    TestItem *other = testItem(QStringLiteral("D2"));
    // Set without a notification: only a relabel shows the new names.
    drive->SetName(QStringLiteral("D1 changed"));
    other->SetName(QStringLiteral("D2 changed"));
    project->GetProjectItem()->SetName(QStringLiteral("Beta"));

    // The notice is about the group, yet its drive is relabelled too. D2 and the project keep
    // their old texts, which shows that their labels were not read again.
    manipulator().OnItemChanged(testItem(QStringLiteral("D1.G")));
    EXPECT_EQ(nodeOf(drive)->text(0), QStringLiteral("[D1 changed]"));
    EXPECT_EQ(nodeOf(other)->text(0), QStringLiteral("[D2]"));
    EXPECT_EQ(pane->GetTree()->topLevelItem(0)->text(0), QStringLiteral("[Alpha]"));
}

// --- rename ---

struct RenameCase
{
    const char *title;
    QString typed;
    // False stands for two outcomes: a name refused with a message, and the item's own name, which
    // ends the edit without one.
    bool renamed;
    std::function<QString()> message; // empty: none shown
    QString stored = {};              // the name after the rename, when it is not the typed text
};

// Takes the expected text from the project's own name check, so the test does not hold a copy of
// the message.
QString checkNameMessage(const QString &name)
{
    CINV_ProjectUtil check;
    check.CheckName(Utils::LoadStringW(IDS_LABEL_DRIVE_NAME), name, 0, ProjectFile::InvalidNameChars);
    return check.GetMessage();
}

TEST_F(TreeManipulatorTest, RenameChecksTheNameInOrder)
{
    const QString label = Utils::LoadStringW(IDS_LABEL_DRIVE_NAME);
    // Blanks at both ends are cut off before the checks: " D2 " clashes with D2, blanks alone
    // count as empty, and 100 characters between two blanks are still accepted. The limit lies at
    // 100 characters, so 101 are refused.
    const QList<RenameCase> cases = {
        {"own name", QStringLiteral("D1"), false, nullptr},
        {"a sibling's name", QStringLiteral("D2"), false,
         [] { return Utils::LoadStringW(IDS_NAME_EXISTS).arg(QStringLiteral("D2")); }},
        {"empty", QString(), false, [] { return Utils::LoadStringW(IDS_NAME_EMPTY); }},
        {"a colon", QStringLiteral("A:B"), false, [] { return checkNameMessage(QStringLiteral("A:B")); }},
        {"101 characters", QString(101, u'x'), false,
         [label] { return Utils::LoadStringW(IDS_NAME_TOO_LONG).arg(label, QStringLiteral("100")); }},
        {"100 characters", QString(100, u'x'), true, nullptr},
        {"a fresh name", QStringLiteral("Pump"), true, nullptr},
        {"only blanks", QStringLiteral(" \t "), false, [] { return Utils::LoadStringW(IDS_NAME_EMPTY); }},
        {"blanks around the own name", QStringLiteral("D1  "), false, nullptr},
        {"blanks around a sibling's name", QStringLiteral(" D2 "), false,
         [] { return Utils::LoadStringW(IDS_NAME_EXISTS).arg(QStringLiteral("D2")); }},
        {"blanks around a fresh name", QStringLiteral("\tPump  "), true, nullptr, QStringLiteral("Pump")},
        {"blanks around 100 characters", u' ' + QString(100, u'x') + u' ', true, nullptr, QString(100, u'x')},
    };
    for (const RenameCase &c : cases) {
        SCOPED_TRACE(c.title);
        // Each case needs a new project, because an accepted name would change what the next case
        // finds. The counts below also rely on a start without earlier messages or events.
        makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
        TestItem *drive = testItem(QStringLiteral("D1"));
        rename(drive, c.typed);

        // An empty stored means that the name is kept as typed, so just the cases with blanks
        // around a name fill it in.
        EXPECT_EQ(drive->GetName(), c.renamed ? (c.stored.isEmpty() ? c.typed : c.stored) : QStringLiteral("D1"));
        if (c.message) {
            ASSERT_EQ(prompts.messageTexts().size(), 1);
            EXPECT_EQ(prompts.messageTexts().first(), c.message());
            // The editor is open again with the old name.
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(editor()->text(), QStringLiteral("D1"));
            // Escape closes the reopened editor without a change, so that the checks after the
            // branch hold for refused and accepted names alike.
            QTest::keyClick(editor(), Qt::Key_Escape);
        } else {
            EXPECT_TRUE(prompts.messageTexts().isEmpty());
        }
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(nodeOf(drive)->text(0), drive->GetLabel());
        if (!c.renamed) {
            EXPECT_TRUE(events.seen.isEmpty());
        }
        // An accepted name raises one event of this kind and marks the project as modified. The
        // other cases do neither.
        EXPECT_EQ(events.named(kConnectInfo).size(), c.renamed ? 1 : 0);
        EXPECT_EQ(project->GetProjectItem()->IsModified(), c.renamed ? 1 : 0);
    }
}

TEST_F(TreeManipulatorTest, ARefusedNameIsReportedWithTheKindOfTheItem)
{
    makeTestProject({QStringLiteral("D1")});
    // canRename is a field of the test class. The cast holds because makeTestProject builds the
    // project item from a TestItem as well.
    TestItem *projectItem = static_cast<TestItem *>(project->GetProjectItem());
    TestItem *group = testItem(QStringLiteral("D1.G"));
    group->canRename = 1;
    projectItem->canRename = 1;
    const struct
    {
        const char *what;
        TestItem *item;
        unsigned label;
    } cases[] = {
        {"the project", projectItem, IDS_LABEL_PROJECT_NAME},
        {"a drive", testItem(QStringLiteral("D1")), IDS_LABEL_DRIVE_NAME},
        {"an item below a drive", group, IDS_LABEL_ITEM_NAME},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One project serves all three cases, so earlier messages have to go before the next name
        // is tried.
        prompts.clear();
        rename(c.item, QStringLiteral("A:B"));
        CINV_ProjectUtil check;
        check.CheckName(Utils::LoadStringW(c.label), QStringLiteral("A:B"), 0, ProjectFile::InvalidNameChars);
        EXPECT_EQ(prompts.messageTexts(), QStringList{check.GetMessage()});
        // The expected text comes from the same check as the shown one, so this makes sure that
        // the label really is part of it.
        EXPECT_TRUE(check.GetMessage().startsWith(Utils::LoadStringW(c.label)));
        // The refused name has opened the editor again; it is closed before the next item is
        // selected.
        if (editor())
            QTest::keyClick(editor(), Qt::Key_Escape);
    }
}

TEST_F(TreeManipulatorTest, RenamingTheCurrentDriveUpdatesTheStatusBarText)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    TestItem *drive = testItem(QStringLiteral("D2"));
    // The status bar shows the current drive, so D2 has to be current for its new name to appear
    // there.
    project->SetCurrentDrive(drive);
    select(drive);
    // Making D2 current and selecting it may have raised events of their own; the list below is to
    // hold those of the rename alone.
    events.seen.clear();
    rename(drive, QStringLiteral("Fan"));

    EXPECT_EQ(events.names(), QStringList({kStatusBar, kConnectInfo}));
    EXPECT_EQ(events.named(kStatusBar).last().text, QStringLiteral("Fan"));
    EXPECT_EQ(events.named(kConnectInfo).first().value, 2u);
    EXPECT_TRUE(events.named(kProjectRename).isEmpty());
    EXPECT_EQ(nodeOf(drive)->text(0), QStringLiteral("[Fan]"));
}

TEST_F(TreeManipulatorTest, RenamingTheProjectItemRaisesTheProjectRenameEvent)
{
    makeTestProject({QStringLiteral("D1")});
    IItem *item = project->GetProjectItem();
    rename(item, QStringLiteral("Beta"));

    // For the project item the rename event takes the place of the status bar text, and the
    // connection event follows it in both cases.
    EXPECT_EQ(events.names(), QStringList({kProjectRename, kConnectInfo}));
    EXPECT_EQ(events.named(kProjectRename).first().value, 0u);
    EXPECT_EQ(events.named(kConnectInfo).first().value, 2u);
    // Renaming the item also changes the name that the project itself reports.
    EXPECT_EQ(project->GetProjectName(), QStringLiteral("Beta"));
    EXPECT_EQ(pane->GetTree()->topLevelItem(0)->text(0), QStringLiteral("[Beta]"));
}

TEST_F(TreeManipulatorTest, RenameOfAnItemThatRefusesOpensNoEditor)
{
    makeTestProject({QStringLiteral("D1")});
    // The item decides whether it may be renamed, and on its refusal BeginRename returns 0 without
    // an editor.
    testItem(QStringLiteral("D1.G"))->canRename = 0;
    select(testItem(QStringLiteral("D1.G")));
    EXPECT_EQ(manipulator().BeginRename(), 0);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(manipulator().EndRename(0), 0) << "no editor open";
}

// --- selection ---

TEST_F(TreeManipulatorTest, SelectingAnItemInAnotherDriveMakesThatDriveCurrent)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    // No drive has been chosen yet, so the first one counts as current.
    EXPECT_EQ(project->GetCurrentDrive(), testItem(QStringLiteral("D1")));
    // The selected item is a group; the drive that becomes current is the one above it.
    select(testItem(QStringLiteral("D2.G")));
    EXPECT_EQ(project->GetCurrentDrive(), testItem(QStringLiteral("D2")));
    EXPECT_EQ(events.named(kStatusBar).size(), 1);
    EXPECT_EQ(events.named(kStatusBar).first().text, QStringLiteral("D2"));
    EXPECT_EQ(testItem(QStringLiteral("D2.G"))->activations, 1);

    // The project item lies in no drive, so D2 stays current. Selecting D2 afterwards is then no
    // change and raises no second event.
    select(project->GetProjectItem());
    EXPECT_EQ(project->GetCurrentDrive(), testItem(QStringLiteral("D2")));
    select(testItem(QStringLiteral("D2")));
    EXPECT_EQ(events.named(kStatusBar).size(), 1) << "the current drive did not change";
}

// --- removal and delete ---

TEST_F(TreeManipulatorTest, RemovalSelectsTheNextSiblingElseThePreviousElseTheParent)
{
    struct Case
    {
        QString removed;
        QString selected;
    };
    // D1 is followed by D2. D3 is the last drive, so the choice falls back to D2. D2.G is an only
    // child, so its parent D2 is selected.
    const QList<Case> cases = {{QStringLiteral("D1"), QStringLiteral("D2")},
                               {QStringLiteral("D3"), QStringLiteral("D2")},
                               {QStringLiteral("D2.G"), QStringLiteral("D2")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.removed.toStdString());
        makeTestProject({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});
        TestItem *item = testItem(c.removed);
        select(item);
        EXPECT_EQ(manipulator().RemoveItem(item), 1);
        EXPECT_EQ(selectedName(), c.selected);
        EXPECT_EQ(manipulator().GetCurrentItem(), testItem(c.selected));
        // RemoveItem takes away the node; the item stays in the project and can still be asked for
        // its label.
        EXPECT_FALSE(treeText().contains(item->GetLabel()));
        // The item still holds its old handle; it no longer names a node.
        manipulator().OnItemChanged(item);
        // A second removal finds no node and still returns 1.
        EXPECT_EQ(manipulator().RemoveItem(item), 1);
    }
}

TEST_F(TreeManipulatorTest, DeleteDeclinedChangesNothing)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    select(project->GetProjectItem()->GetChildren().first());
    // The answer has to wait in the queue before the call, because the question is asked and
    // answered within DeleteSelected.
    prompts.queueAnswer(IPromptService::IdNo);
    manipulator().DeleteSelected();

    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().text, QStringLiteral("Delete drive Pump?"));
    EXPECT_EQ(prompts.shown().first().buttons, int(IPromptService::YesNo));
    EXPECT_EQ(project->GetProjectItem()->GetChildren().size(), 1);
    // One line for the project, one for the drive and one for each of the drive's children.
    EXPECT_EQ(treeText().size(), 1 + 1 + project->GetProjectItem()->GetChildren().first()->GetChildren().size());
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 0);
}

TEST_F(TreeManipulatorTest, DeletingTheLastDriveLeavesNoCurrentDrive)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    select(project->GetProjectItem()->GetChildren().first());
    prompts.queueAnswer(IPromptService::IdYes);
    manipulator().DeleteSelected();

    EXPECT_TRUE(project->GetProjectItem()->GetChildren().isEmpty());
    EXPECT_EQ(project->GetCurrentDrive(), nullptr);
    // last does not allow an empty list, so the event has to be there before its text is read. The
    // text is empty because no drive is left to name.
    ASSERT_FALSE(events.named(kStatusBar).isEmpty());
    EXPECT_EQ(events.named(kStatusBar).last().text, QString());
    EXPECT_EQ(treeText(), QStringList({QStringLiteral("Alpha")}));
    EXPECT_EQ(selectedName(), QStringLiteral("Alpha"));
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 1);
}

TEST_F(TreeManipulatorTest, DeletingTheCurrentDriveMakesTheRemainingDriveCurrent)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    IItem *fan = project->GetItemCreator()->CreateDrive(QStringLiteral("Fan"), QStringLiteral("K240"),
                                                        QStringLiteral("1.6"));
    project->GetProjectItem()->AddChild(fan);
    // The fan was added to the project item directly and gets its node by this rebuild.
    manipulator().RebuildTree(nullptr);
    IItem *pump = project->GetProjectItem()->GetChildren().first();
    select(pump);
    ASSERT_EQ(project->GetCurrentDrive(), pump);
    // Selecting the pump may have set the status bar text, so the records are emptied; the text
    // checked below then comes from the delete.
    events.seen.clear();
    prompts.queueAnswer(IPromptService::IdYes);
    manipulator().DeleteSelected();

    EXPECT_EQ(project->GetProjectItem()->GetChildren(), QList<IItem *>({fan}));
    EXPECT_EQ(project->GetCurrentDrive(), fan);
    ASSERT_FALSE(events.named(kStatusBar).isEmpty());
    EXPECT_EQ(events.named(kStatusBar).last().text, QStringLiteral("Fan"));
}

TEST_F(TreeManipulatorTest, ADeletedDriveDoesNotStayCurrent)
{
    // The node chosen after the removal is no drive, so the selection keeps
    // the deleted drive current until the delete is through.
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    // The type key makes this item a group and not a drive, although it stands beside the pump.
    auto *note = new TestItem(kGroupKey, QStringLiteral("Note"));
    project->GetProjectItem()->AddChild(note);
    manipulator().RebuildTree(nullptr);
    const IItem *pump = project->GetProjectItem()->GetChildren().first();
    select(pump);
    // Makes sure that the pump is the current drive beforehand; otherwise the last check would
    // hold without any change.
    ASSERT_EQ(project->GetCurrentDrive(), pump);
    prompts.queueAnswer(IPromptService::IdYes);
    manipulator().DeleteSelected();

    ASSERT_EQ(project->GetProjectItem()->GetChildren(), QList<IItem *>({note}));
    EXPECT_EQ(selectedName(), QStringLiteral("Note"));
    EXPECT_EQ(project->GetCurrentDrive(), note) << "the first child stands in, as GetCurrentDrive's fallback";
}

TEST_F(TreeManipulatorTest, RefusedDeleteShowsTheItemAgainAndChangesNothing)
{
    // The handler deletes drives only; a deletable item inside a drive is refused.
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    IItem *pump = project->GetProjectItem()->GetChildren().first();
    auto *extra = new TestItem(kGroupKey, QStringLiteral("Extra"));
    pump->AddChild(extra);
    manipulator().RebuildTree(nullptr);
    // The whole tree is compared afterwards, so a node that came back at another place or without
    // its children would be noticed.
    const QStringList before = treeText();
    select(extra);
    prompts.queueAnswer(IPromptService::IdYes);
    manipulator().DeleteSelected();

    EXPECT_TRUE(pump->GetChildren().contains(extra));
    EXPECT_EQ(treeText(), before);
    EXPECT_EQ(selectedName(), QStringLiteral("Extra"));
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 0);
}

TEST_F(TreeManipulatorTest, DeleteOfAnItemThatRefusesAsksNothing)
{
    makeTestProject({QStringLiteral("D1")});
    // The item's own refusal comes before the question, so no prompt is shown and no answer has to
    // be queued.
    testItem(QStringLiteral("D1"))->canDelete = 0;
    select(testItem(QStringLiteral("D1")));
    manipulator().DeleteSelected();
    EXPECT_TRUE(prompts.shown().isEmpty());
    // The lines of the project, the drive and its group are all still there.
    EXPECT_EQ(treeText().size(), 3);
}

// --- open and item command ---

TEST_F(TreeManipulatorTest, OpenAndItemCommandGoThroughTheUIHandler)
{
    makeTestProject({QStringLiteral("D1")});
    TestItem *group = testItem(QStringLiteral("D1.G"));
    select(group);
    // The selected item is passed on to the handler registered for it, which records it in views.
    EXPECT_EQ(manipulator().OpenSelected(), 1);
    EXPECT_EQ(uiHandler.views, QList<IItem *>({group}));

    // With activate at 0 the item is not opened: the call returns 0 and the handler is not reached
    // a second time.
    group->activate = 0;
    EXPECT_EQ(manipulator().OpenSelected(), 0);
    EXPECT_EQ(uiHandler.views.size(), 1);

    manipulator().RunItemCommand();
    EXPECT_TRUE(uiHandler.commands.isEmpty()) << "the item has no command";
    // The item states whether it has a command and supplies the text for it; the handler is called
    // for the same item once the flag is set.
    group->hasCommand = 1;
    group->commandText = QStringLiteral("Tune");
    manipulator().RunItemCommand();
    EXPECT_EQ(uiHandler.commands, QList<IItem *>({group}));
    EXPECT_EQ(manipulator().GetCommandText(), QStringLiteral("Tune"));

    // Without a selection there is no item to ask, so the results are 0 and an empty text.
    select(nullptr);
    EXPECT_EQ(manipulator().OpenSelected(), 0);
    EXPECT_EQ(manipulator().GetCommandText(), QString());
}

// --- context menu ---

class ContextMenuTest : public TreeManipulatorTest
{
protected:
    void SetUp() override
    {
        // The pane and the manipulator come from the base fixture, so its SetUp has to run first.
        TreeManipulatorTest::SetUp();
        commands = std::make_unique<CCommandManager>(pane);
        // The hook receives the filled popup and its position. It notes the command of each entry,
        // with 0 for an action that is no command, such as a separator. onShow then lets a test
        // read or trigger entries while the popup exists.
        manipulator().SetPopupMenuHook(commands.get(), [this](QMenu &popup, const QPoint &at) {
            shownAt = at;
            for (QAction *action : popup.actions()) {
                auto *command = dynamic_cast<CCommandAction *>(action);
                menuIds.append(command ? int(command->commandId()) : 0);
            }
            if (onShow)
                onShow(popup);
        });
    }
    void TearDown() override
    {
        // The order matters. The hook refers to this fixture and to commands, so it goes first,
        // then the command manager, and last the base fixture with the pane that the manager was
        // made for.
        manipulator().SetPopupMenuHook(nullptr, nullptr);
        commands.reset();
        TreeManipulatorTest::TearDown();
    }
    void rightClickAt(const QPoint &global)
    {
        // The cursor is moved as well as the click, so the position is the same whether it is read
        // from the cursor or from the event.
        QCursor::setPos(global);
        ExplorerTree *tree = pane->GetTree();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->viewport()->mapFromGlobal(global));
    }

    std::unique_ptr<CCommandManager> commands;
    // Grows with each menu shown in a test and is not emptied in between, so the whole list can be
    // compared after a single click.
    QList<int> menuIds;
    QPoint shownAt;
    std::function<void(QMenu &)> onShow;
};

TEST_F(ContextMenuTest, RightClickOnANodeSelectsItAndShowsMenu1151)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2")});
    const QPoint at = centreOf(testItem(QStringLiteral("D2.G")));
    rightClickAt(at);
    EXPECT_EQ(QCursor::pos(), at);
    EXPECT_EQ(selectedName(), QStringLiteral("D2.G"));
    EXPECT_EQ(manipulator().GetCurrentItem(), testItem(QStringLiteral("D2.G")));
    EXPECT_EQ(project->GetCurrentDrive(), testItem(QStringLiteral("D2")));
    // The list fixes the order of the entries and separators, so an entry added to the menu or
    // moved in it has to be changed here too.
    EXPECT_EQ(menuIds, QList<int>({ID_EXPLORER_ADD_OBJECT,
                                   ID_EXPLORER_RENAME,
                                   ID_EXPLORER_DELETE,
                                   0,
                                   ID_EDIT_COPY,
                                   ID_EDIT_PASTE,
                                   0,
                                   ID_EXPLORER_ITEM_COMMAND,
                                   0,
                                   ID_PROJECT_TAKE_SNAPSHOT,
                                   0,
                                   ID_DRIVE_CONNECT,
                                   ID_DRIVE_DISCONNECT,
                                   ID_DRIVE_READ,
                                   ID_DRIVE_WRITE,
                                   ID_DRIVE_CONNECTION_SETTINGS,
                                   0,
                                   ID_LINE_READ_ALL,
                                   ID_LINE_COMPARE_ALL,
                                   ID_LINE_WRITE_ALL,
                                   ID_LINE_FIND_DRIVES}));
    EXPECT_EQ(shownAt, at);
}

TEST_F(ContextMenuTest, TheItemCommandEntryShowsOnlyForAnItemWithACommandAndBearsItsText)
{
    makeTestProject({QStringLiteral("D1")});
    TestItem *group = testItem(QStringLiteral("D1.G"));
    struct Shown
    {
        bool visible = false;
        QString text;
    } shown;
    onShow = [&](QMenu &popup) {
        // Visibility and text depend on the selected item, so the actions are brought up to date
        // before they are read.
        commands->updateAll();
        for (QAction *action : popup.actions()) {
            if (auto *command = dynamic_cast<CCommandAction *>(action);
                command && command->commandId() == ID_EXPLORER_ITEM_COMMAND)
                shown = {action->isVisible(), action->text()};
        }
    };
    // The entry has to appear and also to vanish again after it was shown once.
    for (const int hasCommand : {0, 1, 0}) {
        SCOPED_TRACE(hasCommand);
        group->hasCommand = hasCommand;
        group->commandText = hasCommand == 1 ? QStringLiteral("Auto-tune") : QString();
        rightClickAt(centreOf(group));
        EXPECT_EQ(shown.visible, hasCommand == 1);
        // Without a command the text is empty and not one left over from an earlier menu.
        EXPECT_EQ(shown.text, group->commandText);
    }
}

TEST_F(ContextMenuTest, RightClickOnEmptySpaceKeepsTheSelectionAndActsOnIt)
{
    makeTestProject({QStringLiteral("D1")});
    TestItem *drive = testItem(QStringLiteral("D1"));
    select(drive);
    // The menu's Rename reaches the pane through the command routing.
    onShow = [](QMenu &popup) {
        for (QAction *action : popup.actions()) {
            if (auto *command = dynamic_cast<CCommandAction *>(action);
                command && command->commandId() == ID_EXPLORER_RENAME)
                action->trigger();
        }
    };
    const ExplorerTree *tree = pane->GetTree();
    // The point lies five pixels above the lower edge of the tree, well below its three nodes, so
    // the click hits none of them.
    rightClickAt(tree->viewport()->mapToGlobal(QPoint(5, tree->viewport()->height() - 5)));

    EXPECT_EQ(selectedName(), QStringLiteral("D1"));
    EXPECT_EQ(manipulator().GetCurrentItem(), drive);
    EXPECT_FALSE(menuIds.isEmpty());
    // Rename was triggered from the menu, and the editor opens on the drive that was still
    // selected.
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("D1"));
}

TEST_F(ContextMenuTest, WithoutAHookNoMenuShows)
{
    makeTestProject({QStringLiteral("D1")});
    // Takes out the hook that SetUp installed. The right click still selects the node, but no menu
    // is reported.
    manipulator().SetPopupMenuHook(nullptr, nullptr);
    rightClickAt(centreOf(testItem(QStringLiteral("D1"))));
    EXPECT_EQ(selectedName(), QStringLiteral("D1"));
    EXPECT_TRUE(menuIds.isEmpty());
}

// --- add object ---

TEST_F(TreeManipulatorTest, AddObjectWithAnEmptyListDoesNothing)
{
    makeTestProject({QStringLiteral("D1")});
    // The dialog counts its calls and would accept, so if it did open, the count would show it.
    int dialogs = 0;
    manipulator().SetAddObjectDialog(
        [&](const QList<CObjectProperty> &, AddObjectChoice &) { return ++dialogs, true; });
    select(testItem(QStringLiteral("D1.G")));
    manipulator().AddObject();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 0);
    // The dialog refers to the local counter, so it has to be withdrawn before the test returns.
    manipulator().SetAddObjectDialog(nullptr);
}

TEST_F(TreeManipulatorTest, AddObjectHandsTheChoiceToItsHandler)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    QList<CObjectProperty> offered;
    // The lambda holds this by reference, so the same dialog cancels the first time and accepts
    // the second.
    bool accept = false;
    manipulator().SetAddObjectDialog([&](const QList<CObjectProperty> &objects, AddObjectChoice &choice) {
        offered = objects;
        // The choice is filled in even when the dialog is cancelled, so the return value alone
        // decides whether a drive is added.
        choice = {objects.first().GetHandlerKey(), objects.first().GetObject(), QStringLiteral("Fan")};
        return accept;
    });
    select(project->GetProjectItem());
    manipulator().AddObject();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(project->GetProjectItem()->GetChildren().size(), 1) << "the dialog was cancelled";

    accept = true;
    manipulator().AddObject();
    ASSERT_EQ(project->GetProjectItem()->GetChildren().size(), 2);
    EXPECT_EQ(project->GetProjectItem()->GetChildren().last()->GetName(), QStringLiteral("Fan"));
    // Items of the real plug-in have labels without brackets; the two blanks place the new drive
    // directly below the project.
    EXPECT_TRUE(treeText().contains(QStringLiteral("  Fan")));
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 1);
    // Withdrawn because it refers to the local variables offered and accept.
    manipulator().SetAddObjectDialog(nullptr);
}

TEST_F(TreeManipulatorTest, AddItemInsertsTheSubtreeOpenAndRegistersDrives)
{
    makeTestProject({QStringLiteral("D1")});
    auto *drive = new TestItem(driveKey(), QStringLiteral("D2"));
    // The drive has its communication object before it is added, so AddItem itself can register
    // with it and no rebuild is needed.
    TestComm &comm = drive->withComm();
    drive->AddChild(new TestItem(kGroupKey, QStringLiteral("D2.G")));
    project->GetProjectItem()->AddChild(drive);
    EXPECT_EQ(manipulator().AddItem(project->GetProjectItem(), drive), 1);

    // Skips the first three lines, which are Alpha, D1 and D1.G.
    EXPECT_EQ(treeText().mid(3), QStringList({QStringLiteral("  [D2]"), QStringLiteral("    [D2.G]")}));
    EXPECT_TRUE(nodeOf(project->GetProjectItem())->isExpanded());
    EXPECT_TRUE(nodeOf(drive)->isExpanded());
    EXPECT_EQ(ExplorerTree::nodeData(nodeOf(drive)), drive);
    EXPECT_EQ(comm.clients, QList<ICommNotifyClient *>({&manipulator()}));

    // The parent is outside the project and has no node, so there is no place for the child. The
    // call still returns 1, and the tree keeps its 3 + 2 lines.
    TestItem orphan(kGroupKey, QStringLiteral("Orphan"));
    auto *child = new TestItem(kGroupKey, QStringLiteral("Child"));
    orphan.AddChild(child);
    EXPECT_EQ(manipulator().AddItem(&orphan, child), 1) << "a parent without a node shows nothing";
    EXPECT_EQ(treeText().size(), 5);
}

// --- paste ---

TEST_F(TreeManipulatorTest, PasteOfForeignClipboardDataDoesNothing)
{
    makeRealProject(QStringLiteral("Alpha"), QStringLiteral("Pump"), *project);
    // Plain text is not taken for a copied item, whatever it says.
    QGuiApplication::clipboard()->setText(QStringLiteral("DRIVE"));
    select(project->GetProjectItem());
    EXPECT_EQ(manipulator().CanPaste(), 0);
    manipulator().Paste();
    EXPECT_EQ(project->GetProjectItem()->GetChildren().size(), 1);
    // Starts as a value other than null, which is not followed. The null below then shows that the
    // call sets its result even when it reads nothing.
    IItem *read = reinterpret_cast<IItem *>(1);
    EXPECT_EQ(manipulator().PasteFromClipboard(&read), 0);
    EXPECT_EQ(read, nullptr);
}

} // namespace

namespace {
// Gives the order in the project itself, to be compared with the order of the nodes that
// driveLines gives.
QStringList childNames(const IItem *item)
{
    QStringList names;
    for (const IItem *child : item->GetChildren())
        names << child->GetName();
    return names;
}

QStringList driveLines(const QStringList &tree)
{
    QStringList drives;
    for (const QString &line : tree) {
        // Drives stand one level deep, with two blanks before the bracket. The project has none
        // and the groups have four, so neither matches. This works for test items, whose labels
        // have brackets.
        if (line.startsWith(QStringLiteral("  [")))
            drives << line.trimmed();
    }
    return drives;
}
} // namespace

TEST_F(TreeManipulatorTest, ADriveMovedAmongItsSiblingsIsOneStepThatSavesTheNewOrder)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});
    IItem *root = project->GetProjectItem();
    IItem *d1 = testItem(QStringLiteral("D1"));
    IItem *d3 = testItem(QStringLiteral("D3"));
    // Only a drive of the project item onto another.
    EXPECT_EQ(manipulator().CanMoveDrive(d1, d1), 0);
    // Refused are a move onto itself, onto the project item, of a group, and onto a group.
    // MoveDrive refuses by the same rule.
    EXPECT_EQ(manipulator().CanMoveDrive(d1, root), 0);
    EXPECT_EQ(manipulator().CanMoveDrive(testItem(QStringLiteral("D2.G")), d3), 0);
    EXPECT_EQ(manipulator().CanMoveDrive(d1, testItem(QStringLiteral("D2.G"))), 0);
    EXPECT_EQ(manipulator().MoveDrive(d1, root), 0);

    // The project starts as saved, so that the modified mark checked below can only come from the
    // move.
    root->MarkSaved();
    QUndoStack &stack = project->undoHistory().stack();
    // The count is taken before the move, so the check does not depend on steps that are already
    // on the stack.
    const int steps = stack.count();
    // D1 takes the place of D3, and the drives between move up: D1, D2, D3 becomes D2, D3, D1.
    ASSERT_EQ(manipulator().MoveDrive(d1, d3), 1);
    const QStringList moved{QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D1")};
    EXPECT_EQ(childNames(root), moved);
    EXPECT_EQ(driveLines(treeText()),
              QStringList({QStringLiteral("[D2]"), QStringLiteral("[D3]"), QStringLiteral("[D1]")}));
    EXPECT_EQ(root->IsModified(), 1);
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(selectedName(), QStringLiteral("D1"));

    // The steps are run on the stack itself and have to bring both the project's children and the
    // tree's nodes into line.
    stack.undo();
    EXPECT_EQ(childNames(root), QStringList({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}));
    EXPECT_EQ(driveLines(treeText()),
              QStringList({QStringLiteral("[D1]"), QStringLiteral("[D2]"), QStringLiteral("[D3]")}));
    stack.redo();
    EXPECT_EQ(childNames(root), moved);
    // The groups moved with their drives.
    EXPECT_EQ(nodeOf(testItem(QStringLiteral("D1.G")))->parent(), nodeOf(d1));
}

TEST_F(TreeManipulatorTest, ADriveDroppedOnAnotherTakesItsPlace)
{
    makeTestProject({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});
    IItem *root = project->GetProjectItem();
    ExplorerTree *tree = pane->GetTree();
    // The project's node is the single top row, and the drives are the rows below it.
    const QModelIndex rootIndex = tree->model()->index(0, 0);
    const auto drop = [&](const IItem *onto, QMimeData *data) {
        // Worked out for each drop, since an earlier one may have moved the nodes.
        const QPoint at = tree->visualItemRect(nodeOf(onto)).center();
        // As a drag does: it enters the tree, moves over the node, is dropped.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QDropEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
        // The data was made for this one drop, and the events do not take it over, so it is freed
        // here. Callers must not use it afterwards.
        delete data;
        // The move and the drop must both be accepted; an allowed target has to show as such
        // already while the drag is over it.
        return move.isAccepted() && event.isAccepted();
    };
    // The model hands a new object to the caller, and drop deletes it. The row is the drive's
    // place at the time of the call.
    const auto dragOf = [&](int row) { return tree->model()->mimeData({tree->model()->index(row, 0, rootIndex)}); };

    // Row 2 is D3. Dropped on D1 it takes row 0, and the other two move down: D3, D1, D2.
    EXPECT_TRUE(drop(testItem(QStringLiteral("D1")), dragOf(2)));
    EXPECT_EQ(childNames(root), QStringList({QStringLiteral("D3"), QStringLiteral("D1"), QStringLiteral("D2")}));

    // Onto a group, or a drag from elsewhere: nothing moves.
    EXPECT_FALSE(drop(testItem(QStringLiteral("D2.G")), dragOf(0)));
    // Holds a file address and no drive of this tree, so the tree must not accept it.
    auto *foreign = new QMimeData;
    foreign->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/other.vmproj"))});
    EXPECT_FALSE(drop(testItem(QStringLiteral("D2")), foreign));
    EXPECT_EQ(childNames(root), QStringList({QStringLiteral("D3"), QStringLiteral("D1"), QStringLiteral("D2")}));
}
