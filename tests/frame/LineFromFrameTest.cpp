// The line's commands from the main frame, on the real core plug-in and
// simulated drives: finding drives on a line and adding them to the project.
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "frame/MainFrame.h"
#include "history/HistoryPane.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/StoredHistory.h"
#include "project/UndoHistory.h"
#include "resource.h"
#include "support/ModalDialog.h"
#include "support/ProgramFrameFixture.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
const QString kBasic = QStringLiteral("Basic");
// The value is held as a whole number of hundredths: 5000 here is 50.00 in the dialogs and
// prompts, and 1234 is 12.34.
const QString kFrequency = QStringLiteral("P0.01");
const QString kSettings = QStringLiteral("DRIVE:CONNECTION_SETTINGS");

// The tests share one course: simulators are started first, as their ports go into the stored
// project, then the project is opened in the frame and a command is sent through OnCommand.
// Results are read from the project, the undo stack, the stored records and the prompts. Handlers
// for modal windows are set before the command, because OnCommand does not return until those
// windows are closed.
class LineFromFrameTest : public ShownFrameFixture
{
protected:
    // Asks the frame for the command's state through a command update and reads the answer that is
    // left in ui.
    bool enabled(unsigned id) const
    {
        CCmdUI ui(id);
        ui.DoUpdate(*m_frame, true);
        return ui.m_bEnabled;
    }
    IItem *projectItem() const { return project().GetProjectItem(); }
    // Names come in the order of the project's children, so comparing the list checks the order
    // too.
    QStringList driveNames() const
    {
        QStringList names;
        for (const IItem *drive : projectItem()->GetChildren())
            names.append(drive->GetName());
        return names;
    }
    // Gives null when no drive has that name.
    IItem *drive(const QString &name) const
    {
        for (IItem *each : projectItem()->GetChildren()) {
            if (each->GetName() == name)
                return each;
        }
        return nullptr;
    }
    QUndoStack &steps() const { return project().undoHistory().stack(); }
    const std::vector<CommissioningRecord> &records() const { return project().storedHistory().history().records; }
    // The pointer leads into the record's own list and holds only as long as the record does. A
    // missing drive is reported here, and the null lets the caller stop with an ASSERT.
    static const CommissioningDrive *recordOf(const CommissioningRecord &record, const QString &drive)
    {
        for (const CommissioningDrive &each : record.drives) {
            if (each.drive == drive)
                return &each;
        }
        ADD_FAILURE() << "no record of " << qPrintable(drive);
        return nullptr;
    }
    // The drive must be in the project. The fallback of -1 matches none of the expected values, so
    // a missing property shows up as a failure.
    int frequency(const QString &name) const
    {
        return drive(name)->GetDriveData()->GetPropertyGroup(kBasic)->GetInt(kFrequency, -1);
    }
    // A simulator serving the values of the drive "Source" with the frequency set.
    std::unique_ptr<DriveSimulator> simulatorWith(int frequency, const QStringList &more = {})
    {
        // The frequency is part of the file name, so two simulators in one test, such as 1111 and
        // 2222, do not overwrite each other's project.
        const QString source = storeProject(QStringLiteral("source%1.vmproj").arg(frequency),
                                            {{QStringLiteral("Source"),
                                              QStringLiteral("K240"),
                                              QStringLiteral("1.6"),
                                              {{kBasic, kFrequency, frequency}}}});
        auto sim = std::make_unique<DriveSimulator>(
            QStringList{QStringLiteral("--project"), source, QStringLiteral("--drive"), QStringLiteral("Source")}
            + more);
        // An EXPECT, as the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        EXPECT_NE(sim->Port(), 0);
        return sim;
    }
    // The frequency is the project's value, not the drive's. Its default of 5000 differs from the
    // 1111 and 2222 that simulators serve, so a read that took effect can be told from one that
    // did not. No unit id is set; the Read All test expects such a drive to be recorded as unit 1.
    static StoredDrive driveAt(const QString &name, quint16 port, int frequency = 5000)
    {
        return {name,
                QStringLiteral("K240"),
                QStringLiteral("1.6"),
                {{kSettings, QStringLiteral("Port"), port},
                 {kSettings, QStringLiteral("TimeOut"), 500},
                 {kSettings, QStringLiteral("Retries"), 0},
                 {kBasic, kFrequency, frequency}}};
    }
};

// Runs the work on the modal window of that object name once it shows, as
// a user would work it; a failure when it does not show within the time.
void whenShown(const QString &name, std::function<void(QDialog *)> work, int withinMs = 15000)
{
    // Has to be called before the command that opens the window: the timer then fires inside the
    // window's own event loop. The timer and the clock belong to this one wait and are released by
    // the handler itself.
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, name, work = std::move(work), withinMs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Only the window with this object name counts. Other modal windows that come first are
        // passed over, and polling goes on.
        const bool shown = dialog && dialog->objectName() == name;
        if (!shown && clock->elapsed() < withinMs)
            return;
        EXPECT_TRUE(shown) << qPrintable(name) << " did not show";
        // Stopped before the work runs, so an event loop entered by the work cannot start it a
        // second time or reach the deleted clock.
        poll->stop();
        // Deleted later and not at once, because the timer owns the function that is running now,
        // along with the work it is about to call.
        poll->deleteLater();
        delete clock;
        if (shown)
            work(dialog);
    });
    poll->start(20);
}

// A copy of the model files where P0.01 ends at 1000: a drive that runs it
// refuses higher values the project's model allows.
QString narrowModels(const QString &folder)
{
    QDir().mkpath(folder);
    const QString from = TestEnvironment::binDir() + QStringLiteral("/velmora-models/");
    for (const QString &name : QDir(from).entryList({QStringLiteral("*.json")}))
        QFile::copy(from + name, folder + u'/' + name);
    QFile file(folder + QStringLiteral("/K240_1.6.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The text has to match the model file to the byte, since replace() changes nothing when it
    // finds no match. The Write All test needs the lower limit: 1234 lies within 40000 but above
    // 1000.
    text.replace(R"("min": 0, "max": 40000, "register": 257)", R"("min": 0, "max": 1000, "register": 257)");
    // Truncated because the new text is one byte shorter than the old, 1000 for 40000, and would
    // otherwise leave a stray byte at the end.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return folder;
}

// Finds a widget by type and object name at any depth. The name is logged on failure, as callers
// use the result at once.
template<class T> T *child(QWidget *parent, const char *name)
{
    auto *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
} // namespace

TEST_F(LineFromFrameTest, FindDrivesWantsAnOpenProject)
{
    EXPECT_FALSE(enabled(ID_LINE_FIND_DRIVES));
    // A drive given by name alone has no connection settings. That is enough for finding drives,
    // but leaves nothing on the line to read.
    openInFrame(storeProject(QStringLiteral("plant.vmproj"), {{QStringLiteral("Pump")}}));
    EXPECT_TRUE(enabled(ID_LINE_FIND_DRIVES));
    EXPECT_FALSE(enabled(ID_LINE_READ_ALL)) << "no drive has connection settings of its own";
    EXPECT_FALSE(enabled(ID_LINE_EXPORT_RECORD)) << "no record yet";
}

TEST_F(LineFromFrameTest, FindDrivesAddsTheDrivesPickedWithTheirSettingsAndValuesAsOneStep)
{
    const QString source = storeProject(
        QStringLiteral("source.vmproj"),
        {{QStringLiteral("Source"), QStringLiteral("K240"), QStringLiteral("1.6"), {{kBasic, kFrequency, 1234}}}});
    // The simulator answers as unit 4 only, so the scan of units 3 to 5 below has one hit with a
    // silent unit on each side.
    const DriveSimulator sim({QStringLiteral("--project"), source, QStringLiteral("--drive"), QStringLiteral("Source"),
                              QStringLiteral("--unit"), QStringLiteral("4")});
    ASSERT_NE(sim.Port(), 0);
    openInFrame(storeProject(QStringLiteral("plant.vmproj"), {{QStringLiteral("Pump")}}));
    // Counted after opening, so the later checks measure only what the command adds.
    const int stepsBefore = steps().count();

    QStringList foundRows;
    onModal<QDialog>([&](QDialog *dialog) {
        child<QSpinBox>(dialog, "port")->setValue(sim.Port());
        child<QSpinBox>(dialog, "firstUnit")->setValue(3);
        child<QSpinBox>(dialog, "lastUnit")->setValue(5);
        auto *add = child<QPushButton>(dialog, "add");
        EXPECT_FALSE(add->isEnabled()) << "nothing found yet";
        // The rows are read straight after the click, so the test relies on the scan being
        // finished when click() returns.
        child<QPushButton>(dialog, "scan")->click();
        auto *found = child<QTreeWidget>(dialog, "found");
        // Joins columns 0, 2 and 3, which hold unit, model and version: "4 K240 1.6".
        for (int row = 0; row < found->topLevelItemCount(); ++row)
            foundRows.append(found->topLevelItem(row)->text(0) + u' ' + found->topLevelItem(row)->text(2) + u' '
                             + found->topLevelItem(row)->text(3));
        EXPECT_TRUE(add->isEnabled());
        add->click();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_LINE_FIND_DRIVES));
    EXPECT_EQ(foundRows, QStringList{QStringLiteral("4 K240 1.6")});
    EXPECT_EQ(driveNames(), (QStringList{QStringLiteral("Pump"), QStringLiteral("K240 unit 4")}));
    IItem *added = drive(QStringLiteral("K240 unit 4"));
    ASSERT_NE(added, nullptr);
    IPropertyGroup *settings = added->GetDriveData()->GetPropertyGroup(kSettings);
    EXPECT_EQ(settings->GetInt(QStringLiteral("Port"), 0), sim.Port());
    // The unit stored with the new drive is the one that answered, not the first unit of the scan
    // range.
    EXPECT_EQ(settings->GetInt(QStringLiteral("UnitId"), 0), 4);
    EXPECT_EQ(added->GetDriveData()->GetPropertyGroup(kBasic)->GetInt(kFrequency, 0), 1234) << "read from the drive";
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // Adding the drive, storing its settings and reading its values together make a single step,
    // so one undo takes the drive away and one redo brings it back.
    ASSERT_EQ(steps().count(), stepsBefore + 1);
    EXPECT_EQ(steps().text(steps().count() - 1), QStringLiteral("Add drive K240 unit 4"));
    steps().undo();
    EXPECT_EQ(driveNames(), QStringList{QStringLiteral("Pump")});
    steps().redo();
    EXPECT_EQ(driveNames(), (QStringList{QStringLiteral("Pump"), QStringLiteral("K240 unit 4")}));
}

// One drive on the line is not reached and one has no settings of its own:
// the others are read, all in one step, and the one not reached is named.
TEST_F(LineFromFrameTest, ReadAllReadsEveryDriveWithSettingsIntoTheProjectAsOneStep)
{
    // Different values, so a mix-up between the two drives would show.
    const auto pump = simulatorWith(1111);
    const auto fan = simulatorWith(2222);
    openInFrame(
        storeProject(QStringLiteral("plant.vmproj"), {driveAt(QStringLiteral("Pump"), pump->Port()),
                                                      driveAt(QStringLiteral("Fan"), fan->Port()),
                                                      driveAt(QStringLiteral("Dead"), DriveSimulator::ClosedPort()),
                                                      {QStringLiteral("Spare")}}));
    ASSERT_TRUE(enabled(ID_LINE_READ_ALL));
    const int stepsBefore = steps().count();
    QStringList rowsSeen;
    onModal<QDialog>([&rowsSeen](QDialog *progress) {
        auto *rows = child<QTreeWidget>(progress, "drives");
        // Collected while the dialog is open. Dead has a row because it has settings, though
        // nothing answers at its port; Spare has none.
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            rowsSeen.append(rows->topLevelItem(row)->text(0));
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_LINE_READ_ALL));
    EXPECT_EQ(rowsSeen, (QStringList{QStringLiteral("Pump"), QStringLiteral("Fan"), QStringLiteral("Dead")}));
    EXPECT_EQ(frequency(QStringLiteral("Pump")), 1111);
    EXPECT_EQ(frequency(QStringLiteral("Fan")), 2222);
    // A drive that is not reached keeps the project's value.
    EXPECT_EQ(frequency(QStringLiteral("Dead")), 5000);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().front().text.contains(QStringLiteral("Dead: ")))
        << qPrintable(m_prompts.shown().front().text);
    // The prompt is about what went wrong, so a drive that was read is not named in it.
    EXPECT_FALSE(m_prompts.shown().front().text.contains(QStringLiteral("Pump")));

    ASSERT_EQ(records().size(), 1u);
    const CommissioningRecord &record = records().front();
    EXPECT_EQ(record.kind, CommissioningRecord::readAll);
    EXPECT_FALSE(record.computer.isEmpty());
    ASSERT_EQ(record.drives.size(), 3u) << "the drive without settings is not on the line";
    const CommissioningDrive *pumpRecord = recordOf(record, QStringLiteral("Pump"));
    ASSERT_NE(pumpRecord, nullptr);
    // Without a unit id in the project the connection is recorded with unit 1.
    EXPECT_EQ(pumpRecord->connection, QStringLiteral("127.0.0.1:%1 unit 1").arg(pump->Port()));
    EXPECT_EQ(pumpRecord->model, QStringLiteral("K240"));
    EXPECT_EQ(pumpRecord->outcome, CommissioningDrive::done);
    ASSERT_EQ(pumpRecord->values.size(), 1u) << "only the value the read changed";
    // For a read, before is the project's old value and after is the drive's. Both are the raw
    // numbers as text, 5000 and 1111, not 50.00 and 11.11.
    EXPECT_EQ(pumpRecord->values.front(),
              (CommissioningValue{QStringLiteral("Basic/P0.01"), QStringLiteral("5000"), QStringLiteral("1111"),
                                  CommissioningValue::read, QString()}));
    const CommissioningDrive *deadRecord = recordOf(record, QStringLiteral("Dead"));
    ASSERT_NE(deadRecord, nullptr);
    EXPECT_EQ(deadRecord->outcome, CommissioningDrive::failed);
    EXPECT_FALSE(deadRecord->detail.isEmpty());

    // The Link traffic pane lists the run's frames, told from the run's threads.
    auto *traffic = m_frame->findChild<QTableView *>(QStringLiteral("traffic"));
    ASSERT_NE(traffic, nullptr);
    // Waits with the event loop running, as frames told from other threads may reach the table
    // only after the command has returned.
    EXPECT_TRUE(QTest::qWaitFor([traffic] { return traffic->model()->rowCount() > 0; }));

    ASSERT_EQ(steps().count(), stepsBefore + 1);
    // The count covers the drives that were read, Pump and Fan; Dead was tried but is not counted.
    EXPECT_EQ(steps().text(steps().count() - 1), QStringLiteral("Read 2 drives from the line"));
    // One undo has to bring back both drives, as the whole run is one step.
    steps().undo();
    EXPECT_EQ(frequency(QStringLiteral("Pump")), 5000);
    EXPECT_EQ(frequency(QStringLiteral("Fan")), 5000);
}

TEST_F(LineFromFrameTest, CancelInTheProgressDialogStopsTheReadAndLeavesTheProjectAsItWas)
{
    // The delay keeps the first read going long enough for Cancel to come in the middle of it.
    const auto slow = simulatorWith(1111, {QStringLiteral("--delay"), QStringLiteral("400")});
    QList<StoredDrive> line;
    // All three drives use the port of the same simulator, so one slow process stands for the
    // whole line.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        line.append(driveAt(name, slow->Port()));
    openInFrame(storeProject(QStringLiteral("plant.vmproj"), line));
    const int stepsBefore = steps().count();
    // Each drive's read takes several answers of 400 ms: Cancel comes during the first.
    onModal<QDialog>([](QDialog *progress) {
        // 200 ms falls before the first answer at 400 ms. With the dialog as its context, the
        // timer does not fire once the dialog is gone.
        QTimer::singleShot(200, progress, [progress] { child<QPushButton>(progress, "cancel")->click(); });
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_LINE_READ_ALL));
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        EXPECT_EQ(frequency(name), 5000) << qPrintable(name);
    // A cancelled run must not leave an empty step behind for the user to undo.
    EXPECT_EQ(steps().count(), stepsBefore);
}

// One drive takes the values, one refuses one of them, one is of another
// model and one is not reached: one confirmation lists the values that will
// change, and the outcome names each drive. A compare afterwards finds the
// written drive holding the project's values.
TEST_F(LineFromFrameTest, WriteAllAsksOnceAndTellsPerDriveWhatCameOfIt)
{
    // The simulator holds 5000 while the project holds 1234, so Pump has exactly one value to
    // write.
    const auto pump = simulatorWith(5000);
    // Started without a project, so it holds the model's own values; the confirmation further down
    // shows its P0.01 as 0.00. Its narrowed model makes it refuse the 1234 that the project's
    // model allows.
    const auto fan = std::make_unique<DriveSimulator>(
        QStringList{QStringLiteral("--models"), narrowModels(m_folder.filePath(QStringLiteral("narrow")))});
    // Reachable, but a K280 where the project says K240, so nothing may be written to it.
    const auto other = std::make_unique<DriveSimulator>(QStringList{QStringLiteral("--model"), QStringLiteral("K280"),
                                                                    QStringLiteral("--version"),
                                                                    QStringLiteral("2.1")});
    openInFrame(storeProject(QStringLiteral("plant.vmproj"),
                             {driveAt(QStringLiteral("Pump"), pump->Port(), 1234),
                              driveAt(QStringLiteral("Fan"), fan->Port(), 1234),
                              driveAt(QStringLiteral("Other"), other->Port(), 1234),
                              driveAt(QStringLiteral("Dead"), DriveSimulator::ClosedPort(), 1234)}));
    ASSERT_TRUE(enabled(ID_LINE_WRITE_ALL));
    QStringList confirmed;
    whenShown(QStringLiteral("VelmoraDriftReport"), [&confirmed](QDialog *confirmation) {
        auto *tree = child<QTreeWidget>(confirmation, "drift");
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            const QTreeWidgetItem *drive = tree->topLevelItem(top);
            // Hidden rows are not part of what the user is asked to confirm, so they must not
            // enter the list.
            if (drive->isHidden())
                continue;
            for (int value = 0; value < drive->childCount(); ++value)
                confirmed.append(drive->text(0) + u' ' + drive->child(value)->text(0) + u' '
                                 + drive->child(value)->text(2) + u' ' + drive->child(value)->text(3));
        }
        // The run waits for this answer; without the click the window would stay open and
        // OnCommand would not return.
        child<QPushButton>(confirmation, "write")->click();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_LINE_WRITE_ALL));
    EXPECT_EQ(confirmed,
              (QStringList{QStringLiteral("Pump P0.01 12.34 50.00"), QStringLiteral("Fan P0.01 12.34 0.00")}))
        << "only the drives of the project's model that were reached, with project and drive value";
    // One prompt for the whole line, not one for each drive.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    const QString outcome = m_prompts.shown().front().text;
    EXPECT_EQ(m_prompts.shown().front().icon, IPromptService::Warning);
    // Each drive is looked for with its own outcome, so a text that gave Fan's refusal to Pump
    // would fail.
    EXPECT_TRUE(outcome.contains(QStringLiteral("Pump: 1 value written and confirmed"))) << qPrintable(outcome);
    EXPECT_TRUE(outcome.contains(QStringLiteral("Fan: refused P0.01 = 12.34"))) << qPrintable(outcome);
    EXPECT_TRUE(outcome.contains(QStringLiteral("Other: not reached (another model or version")))
        << qPrintable(outcome);
    EXPECT_TRUE(outcome.contains(QStringLiteral("Dead: not reached ("))) << qPrintable(outcome);

    ASSERT_EQ(records().size(), 1u);
    const CommissioningRecord &record = records().front();
    EXPECT_EQ(record.kind, CommissioningRecord::writeAll);
    const QListWidget *historyRows = m_frame->findChild<CHistoryPane *>()->GetList();
    ASSERT_GE(historyRows->count(), 1);
    // The count is of the drives the run was meant for, including Other and Dead, which received
    // nothing.
    EXPECT_TRUE(historyRows->item(0)->text().startsWith(QStringLiteral("Write All to 4 drives")))
        << "the History pane shows the new record at once";
    // Every drive with settings gets an entry, whatever came of it.
    ASSERT_EQ(record.drives.size(), 4u);
    const CommissioningDrive *pumpRecord = recordOf(record, QStringLiteral("Pump"));
    ASSERT_NE(pumpRecord, nullptr);
    ASSERT_EQ(pumpRecord->values.size(), 1u);
    EXPECT_EQ(pumpRecord->values.front().key, QStringLiteral("Basic/P0.01"));
    // The other way round from a read: before is what the drive held, 5000, and after is the
    // project's 1234.
    EXPECT_EQ(pumpRecord->values.front().before, QStringLiteral("5000"));
    EXPECT_EQ(pumpRecord->values.front().after, QStringLiteral("1234"));
    EXPECT_EQ(pumpRecord->values.front().result, CommissioningValue::confirmed);
    const CommissioningDrive *fanRecord = recordOf(record, QStringLiteral("Fan"));
    ASSERT_NE(fanRecord, nullptr);
    ASSERT_EQ(fanRecord->values.size(), 1u);
    // A refused value stays in the record with the reason in its detail, so the attempt can be
    // traced later.
    EXPECT_EQ(fanRecord->values.front().result, CommissioningValue::refused);
    EXPECT_FALSE(fanRecord->values.front().detail.isEmpty());
    const CommissioningDrive *otherRecord = recordOf(record, QStringLiteral("Other"));
    ASSERT_NE(otherRecord, nullptr);
    EXPECT_EQ(otherRecord->outcome, CommissioningDrive::otherDrive);
    // The model recorded is the one the drive reported, not the K240 the project expects.
    EXPECT_EQ(otherRecord->model, QStringLiteral("K280"));
    const CommissioningDrive *deadRecord = recordOf(record, QStringLiteral("Dead"));
    ASSERT_NE(deadRecord, nullptr);
    EXPECT_EQ(deadRecord->outcome, CommissioningDrive::failed);

    // The record as the user exports it, in each of its forms.
    ASSERT_TRUE(enabled(ID_LINE_EXPORT_RECORD));
    // Queues the path first, since the export command asks for a file name, then reads back what
    // was written. The calls differ only in the file name, so its extension decides the form.
    const auto exported = [this](const QString &name) {
        const QString path = m_folder.filePath(name);
        m_prompts.queuePath(path);
        EXPECT_TRUE(m_frame->OnCommand(ID_LINE_EXPORT_RECORD));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        return file.readAll();
    };
    const QString csv = QString::fromUtf8(exported(QStringLiteral("record.csv")));
    EXPECT_TRUE(csv.startsWith(QStringLiteral("project,record,time,user,computer,drive,connection,")))
        << qPrintable(csv);
    // The empty field after "done" is the drive's detail, blank because nothing went wrong. The
    // commas at both ends tie the fields to whole columns.
    EXPECT_TRUE(csv.contains(
        QStringLiteral(",Pump,127.0.0.1:%1 unit 1,K240,1.6,done,,Basic/P0.01,5000,1234,confirmed,").arg(pump->Port())))
        << qPrintable(csv);
    EXPECT_TRUE(csv.contains(QStringLiteral(",Fan,"))) << qPrintable(csv);
    const QJsonObject json = QJsonDocument::fromJson(exported(QStringLiteral("record.json"))).object();
    EXPECT_EQ(json.value(u"record").toString(), QStringLiteral("write"));
    EXPECT_EQ(json.value(u"drives").toArray().size(), 4);
    // Only the signature a PDF starts with is checked, not the contents.
    EXPECT_TRUE(exported(QStringLiteral("record.pdf")).startsWith("%PDF"));

    QStringList states;
    whenShown(QStringLiteral("VelmoraDriftReport"), [&states](QDialog *report) {
        auto *tree = child<QTreeWidget>(report, "drift");
        // Hidden rows are not skipped here, as each of the four drives has to report a state, even
        // one without drift.
        for (int top = 0; top < tree->topLevelItemCount(); ++top)
            states.append(tree->topLevelItem(top)->text(0) + QStringLiteral(" | ") + tree->topLevelItem(top)->text(1));
        // Closes the report so that OnCommand can return.
        report->reject();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_LINE_COMPARE_ALL));
    // Fatal, because the at() calls below need all four entries.
    ASSERT_EQ(states.size(), 4);
    EXPECT_EQ(states.at(0), QStringLiteral("Pump | online, K240 1.6: no drift"));
    // Fan still differs: it refused 1234 and kept its own value. Pump shows no drift, which proves
    // the write reached the drive.
    EXPECT_EQ(states.at(1), QStringLiteral("Fan | online, K240 1.6: 1 value differs"));
    EXPECT_EQ(states.at(2), QStringLiteral("Other | online, but a K280 2.1: nothing compared"));
    EXPECT_TRUE(states.at(3).startsWith(QStringLiteral("Dead | offline: "))) << qPrintable(states.at(3));
}
