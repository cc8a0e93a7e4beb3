/*
 * Runs a project's undo history through cell edits, reads from a drive and a snapshot restore,
 * checking the stored numbers and the open table together. A simulator is seeded from the dump of
 * a second drive, then the drive under test connects to it and reads. The tests look at the step
 * texts and walk the history with undo and redo. Stored values are raw integers while the table
 * applies the decimals, so 300 shows as 30.0. The last test follows the same transfers into the
 * journal entries prepared for a save.
 */
#include "ShellDoubles.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "host/AppImpl.h"
#include "host/DriveCommands.h"
#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "project/INV_Project.h"
#include "project/LinkJournal.h"
#include "project/ProjectHistory.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "support/QtPrinters.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTemporaryDir>

using VelmoraTest::child;

// Every change of a drive's values is a step of the project's history: an
// edit in a view and a read from the drive alike, so that undo and redo
// walk them in the order they were made.
namespace {
const QString kAccel = QStringLiteral("Acceleration/Deceleration");
const QString kAccelTime = QStringLiteral("P2.00"); // 0.0 to 6000.0 s, one decimal, default 5.0
const QString kBasic = QStringLiteral("Basic");
const QString kFrequency = QStringLiteral("P0.01"); // default 0

class ValueHistoryTest : public MainProjectTest
{
protected:
    // A fatal failure in the base ends only the base's own function, so it is tested here before
    // the frame is built on top of it. accelTimeCell needs that frame.
    void SetUp() override
    {
        MainProjectTest::SetUp();
        if (HasFatalFailure())
            return;
        makeFrame();
    }

    // Gives the raw integer, so 12.5 s comes back as 125. The fallback -1 is no value that a test
    // here expects, so a missing parameter fails the comparison.
    int value(const QString &group, const QString &code) const
    {
        return mine()->GetDriveData()->GetPropertyGroup(group)->GetInt(code, -1);
    }
    // A simulator that holds these values of the accel time and the frequency.
    std::unique_ptr<DriveSimulator> simulatorWith(int accelTime, int frequency)
    {
        // Setting the values on a separate drive leaves the one under test as it was until it
        // reads.
        IItem *source = makeDrive(QStringLiteral("Source"));
        source->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(kAccelTime, accelTime);
        source->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(kFrequency, frequency);
        const QString dump = m_folder.filePath(QStringLiteral("source.dump"));
        // The checks here are non-fatal because GoogleTest's ASSERT macros need a function that
        // returns void.
        EXPECT_EQ(doProcess(QStringLiteral("JOB:DUMP"), source, dump), 1);
        auto sim = std::make_unique<DriveSimulator>(QStringList{QStringLiteral("--dump"), dump});
        EXPECT_NE(sim->Port(), 0);
        return sim;
    }
    // The connection has to be aimed at the simulator before the connect. An ASSERT that fails
    // ends only this helper, and the calling test carries on.
    void readFrom(const DriveSimulator &sim)
    {
        sim.Aim(*mine()->GetDriveData());
        ASSERT_TRUE(mine()->OnCommand(DriveCommands::kConnect));
        ASSERT_TRUE(mine()->OnCommand(DriveCommands::kRead));
        mine()->OnCommand(DriveCommands::kDisconnect);
    }
    // The value cell of the accel time in the group's view.
    QTableWidgetItem *accelTimeCell()
    {
        // Opens the view through the handler registered for the group's type, then takes the table
        // of the window that is active afterwards: first row for the accel time, third column for
        // its value.
        IItem *group = child(mine(), kAccel);
        IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey());
        EXPECT_TRUE(handler && handler->OpenView(group));
        auto *area = qobject_cast<QMdiArea *>(frame->centralWidget());
        return area->activeSubWindow()->widget()->findChild<QTableWidget *>(QStringLiteral("parameters"))->item(0, 2);
    }
    // The texts come in index order, so the last one belongs to the newest step.
    QStringList stepTexts() const
    {
        QStringList texts;
        for (int i = 0; i < history().count(); ++i)
            texts.append(history().text(i));
        return texts;
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(ValueHistoryTest, UndoTakesBackAReadFromTheDriveAndRedoBringsTheDrivesValuesBack)
{
    const auto sim = simulatorWith(300, 2500);
    // 1234 is neither the default 0 nor the 2500 to be read, so the undo must bring back what was
    // there before the read. Setting it on the group directly makes no step, as the single text
    // below shows.
    mine()->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(kFrequency, 1234);
    readFrom(*sim);
    EXPECT_EQ(stepTexts(), QStringList{QStringLiteral("Read Pump from the drive")});
    EXPECT_EQ(value(kAccel, kAccelTime), 300);
    EXPECT_EQ(value(kBasic, kFrequency), 2500);
    EXPECT_EQ(accelTimeCell()->text(), QStringLiteral("30.0"));

    // One undo takes back the whole read: the accel time falls to its default 50 and the frequency
    // to 1234.
    history().undo();
    EXPECT_EQ(value(kAccel, kAccelTime), 50);
    EXPECT_EQ(value(kBasic, kFrequency), 1234);
    EXPECT_EQ(accelTimeCell()->text(), QStringLiteral("5.0")) << "the open view shows the undo";
    history().redo();
    EXPECT_EQ(value(kAccel, kAccelTime), 300);
    EXPECT_EQ(value(kBasic, kFrequency), 2500);
}

TEST_F(ValueHistoryTest, AnUndoAfterAReadTakesBackTheReadBeforeTheEarlierEdit)
{
    const auto sim = simulatorWith(300, 0);
    // Changing the cell's text counts as an edit in the view: 12.5 is stored as 125 and becomes a
    // step of its own.
    accelTimeCell()->setText(QStringLiteral("12.5"));
    ASSERT_EQ(value(kAccel, kAccelTime), 125);
    readFrom(*sim);
    EXPECT_EQ(stepTexts(), (QStringList{QStringLiteral("Change P2.00 of Pump to 12.5"),
                                        QStringLiteral("Read Pump from the drive")}));

    // The edit's undo never puts its old value over the one read.
    history().undo();
    EXPECT_EQ(value(kAccel, kAccelTime), 125);
    history().undo();
    EXPECT_EQ(value(kAccel, kAccelTime), 50);
    // The two redos replay the edit and then the read, so the value goes from 50 over 125 to 300.
    history().redo();
    history().redo();
    EXPECT_EQ(value(kAccel, kAccelTime), 300);
    EXPECT_EQ(accelTimeCell()->text(), QStringLiteral("30.0"));
}

TEST_F(ValueHistoryTest, AReadThatChangesNothingIsNoStep)
{
    // 50 and 0 are the defaults that the drive under test still holds, so the read finds no
    // difference.
    const auto sim = simulatorWith(50, 0);
    readFrom(*sim);
    EXPECT_TRUE(stepTexts().isEmpty());
}
TEST_F(ValueHistoryTest, ARestoredSnapshotAndItsUndoShowInTheOpenViewAndTheChangedMark)
{
    // Taken before the edit, so the snapshot holds the default 50.
    ASSERT_EQ(ProjectSnapshots::Take(*mainProject, QStringLiteral("as commissioned"), {}, mine()),
              ProjectSnapshots::TakeResult::taken);
    // The same cell is checked after the restore and after its undo, so the open table must update
    // this item and not replace it.
    QTableWidgetItem *cell = accelTimeCell();
    cell->setText(QStringLiteral("12.5"));
    ASSERT_EQ(value(kAccel, kAccelTime), 125);
    // Counted after the edit, so that only later notifications can satisfy the check below.
    const int notifiedBefore = notify.count;

    const Snapshot *snapshot = mainProject->storedHistory().history().FindSnapshot(QStringLiteral("as commissioned"),
                                                                                   QStringLiteral("Pump"));
    ASSERT_NE(snapshot, nullptr);
    ASSERT_TRUE(ProjectSnapshots::Restore(*mainProject, *snapshot));
    EXPECT_EQ(value(kAccel, kAccelTime), 50);
    EXPECT_EQ(cell->text(), QStringLiteral("5.0")) << "the open view shows the restore";
    EXPECT_GT(notify.count, notifiedBefore) << "the changed mark follows the restore";
    EXPECT_EQ(stepTexts().last(), QStringLiteral("Restore snapshot \"as commissioned\""));

    history().undo();
    EXPECT_EQ(value(kAccel, kAccelTime), 125);
    EXPECT_EQ(cell->text(), QStringLiteral("12.5")) << "the open view shows the undo of the restore";
}

TEST_F(ValueHistoryTest, TheLinksReadsAndWritesOfTheProjectsDrivesJoinTheNextSaveWithTheConnection)
{
    // The journal is a local object, so it is unregistered further down before it goes out of
    // scope.
    CLinkJournal journal(*mainProject);
    services->RegisterObserver(QString::fromUtf16(Events::kLinkTransfer), &journal);
    const auto sim = simulatorWith(300, 2500);
    readFrom(*sim);
    sim->Aim(*mine()->GetDriveData());
    ASSERT_TRUE(mine()->OnCommand(DriveCommands::kConnect));
    // This is the one value changed since the read, which is why the write is expected to report a
    // count of 1.
    mine()->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(kFrequency, 1200);
    // The write asks for confirmation, so the answer must be waiting before the command runs.
    prompts.queueAnswer(IPromptService::IdYes);
    ASSERT_TRUE(mine()->OnCommand(DriveCommands::kWrite));
    mine()->OnCommand(DriveCommands::kDisconnect);
    // A drive of another project is not this project's history.
    IItem *other = makeDrive(QStringLiteral("Elsewhere"));
    sim->Aim(*other->GetDriveData());
    ASSERT_TRUE(other->OnCommand(DriveCommands::kConnect));
    ASSERT_TRUE(other->OnCommand(DriveCommands::kRead));
    other->OnCommand(DriveCommands::kDisconnect);
    services->UnregisterObserver(QString::fromUtf16(Events::kLinkTransfer));

    QByteArray tree;
    ASSERT_EQ(mainProject->StoreTree(tree), 1);
    CProjectHistory pending;
    mainProject->storedHistory().EntriesFor(tree, 1 << 20, pending);
    ASSERT_FALSE(pending.journal.empty());
    std::vector<JournalChange> transfers;
    // The newest entry may hold other kinds of change too, so the link transfers are picked out.
    for (const JournalChange &change : pending.journal.back().changes) {
        if (change.kind == JournalChange::linkRead || change.kind == JournalChange::linkWritten)
            transfers.push_back(change);
    }
    const QString connection = QStringLiteral("TCP 127.0.0.1:%1 unit 1").arg(sim->Port());
    // Three transfers took place, but the read of the drive outside the project is left out.
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].kind, JournalChange::linkRead);
    EXPECT_EQ(transfers[0].drive, QStringLiteral("Pump"));
    EXPECT_EQ(transfers[0].key, connection);
    // The count is stored as text. It covers values that were read without differing, so it
    // exceeds the two that the simulator was given.
    EXPECT_GT(transfers[0].after.toInt(), 2) << "every value read is counted";
    EXPECT_EQ(transfers[1].kind, JournalChange::linkWritten);
    EXPECT_EQ(transfers[1].key, connection);
    EXPECT_EQ(transfers[1].after, QStringLiteral("1"));

    // Once the entries are saved, asking again for the same tree adds no further entry, so both
    // journals have the same length.
    mainProject->storedHistory().Saved(pending, tree);
    CProjectHistory next;
    mainProject->storedHistory().EntriesFor(tree, 1 << 20, next);
    EXPECT_EQ(next.journal.size(), pending.journal.size()) << "a save takes the transfers once";
}

} // namespace
