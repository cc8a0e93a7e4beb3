/*
 * Runs the line commands compare, read and write and checks both ends of the exchange: the
 * registers in the simulator and the project file opened anew. SetUp writes the project, closes it
 * and then connects each drive by command, so a test starts with Pump 1 to Pump 3 tied to units 1
 * to 3 and with equal values on both sides. A test makes a difference with drift, runs a command,
 * and looks at the outcome with frequencyOnDrive or frequencyInProject. Compare reports a
 * difference by exit code 1, while a write that only lists its changes exits 0.
 */
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "link/ModbusClient.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/StoredHistory.h"
#include "support/CliRunner.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// torvane-cli drive connect and line against a line of simulated drives:
// a project of three K240 1.6 drives, written with the real plug-in in this
// process, each connected by the command line to a unit of one simulator
// port, as a gateway serves them.
namespace {
// The raw value counts hundredths on both sides: 2500 in the register or in the project is printed
// as 25.00 by the commands, while the history keeps the raw number.
const QString kFrequency = QStringLiteral("P0.01"); // register 257

class LineCommandTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // The simulator is a member and so exists before SetUp runs. Its port goes into the
        // settings of each drive, so nothing below can work unless it is serving.
        ASSERT_TRUE(sim.Serving());
        file = path(QStringLiteral("line.vmproj"));
        CINV_Project project(LoadedPlugin::projectLinks());
        ASSERT_EQ(project.Create({QStringLiteral("Line"), file, QStringLiteral("Pump 1"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
        // Create makes only the first drive. The other two follow in the order in which the
        // commands later list them, and the tests rely on that order when they take
        // record.drives[1] to be Pump 2.
        for (const char *name : {"Pump 2", "Pump 3"})
            project.GetProjectItem()->AddChild(project.GetItemCreator()->CreateDrive(QString::fromLatin1(name),
                                                                                     QStringLiteral("K240"),
                                                                                     QStringLiteral("1.6")));
        ASSERT_EQ(project.Save(), 1);
        project.Close();
        // The connect commands change the saved file, so they come after the project is saved and
        // closed. Drive and unit numbers agree here, which lets drift(2, ...) change what Pump 2
        // holds.
        for (int unit = 1; unit <= 3; ++unit) {
            const CliResult connected = connect(unit, unit);
            ASSERT_EQ(connected.exitCode, 0) << qPrintable(connected.errText());
        }
    }
    // The drive number only forms the name "Pump n" and the unit is given apart from it, so a test
    // can point a drive at a unit nobody answers, as connect(3, 9), or at one that cannot exist,
    // as connect(2, 300).
    CliResult connect(int drive, int unit, const QStringList &more = {}) const
    {
        return runCli(QStringList{QStringLiteral("drive"), QStringLiteral("connect"), file, QStringLiteral("--drive"),
                                  QStringLiteral("Pump %1").arg(drive), QStringLiteral("--host"),
                                  QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(sim.Port()),
                                  QStringLiteral("--unit"), QString::number(unit), QStringLiteral("--timeout"),
                                  QStringLiteral("300")}
                      + more);
    }
    CliResult line(const QString &action, const QStringList &more = {}) const
    {
        return runCli(QStringList{QStringLiteral("line"), action, file} + more);
    }
    // Writes the register straight over Modbus, past the project and the command line, so the
    // project file still holds its old value afterwards.
    void drift(int unit, quint16 frequency) const
    {
        ModbusClient client = ModbusClient::Tcp(sim.Port(), unit);
        ASSERT_EQ(client.Write(257, frequency), 0);
    }
    // Gives -1 when the read fails. A register holds 0 to 65535, so -1 cannot be mistaken for a
    // value.
    int frequencyOnDrive(int unit) const
    {
        ModbusClient client = ModbusClient::Tcp(sim.Port(), unit);
        std::vector<quint16> words;
        return client.Read(257, 1, words) == 0 ? words.at(0) : -1;
    }
    // The project as saved: the drive's frequency and the history's records.
    int frequencyInProject(const QString &drive, CProjectHistory *history = nullptr)
    {
        // A new project object is opened for each call, so the answer comes from the file and not
        // from anything kept in memory. Its path is handed over as a queued prompt answer, which
        // must be in place before Open. The result is -1 when the file does not open, the drive is
        // not found or the property is missing.
        CINV_Project project(LoadedPlugin::projectLinks());
        m_prompts.queuePath(file);
        if (project.Open(QString(), 0) != 1)
            return -1;
        // Copied out before the local project is destroyed, and before the search for the drive,
        // so the caller gets the history even when no drive has that name.
        if (history)
            *history = project.storedHistory().history();
        for (IItem *item : project.GetProjectItem()->GetChildren()) {
            if (item->GetName() == drive)
                return item->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->GetInt(kFrequency, -1);
        }
        return -1;
    }

    DriveSimulator sim{{QStringLiteral("--units"), QStringLiteral("1-3")}};
    QString file;
};

TEST_F(LineCommandTest, CompareExitsZeroWhenEveryDriveMatchesAndOneWhenAnyDriftedOrFailed)
{
    const CliResult same = line(QStringLiteral("compare"));
    EXPECT_EQ(same.exitCode, 0) << qPrintable(same.errText());
    EXPECT_EQ(same.outText(), QStringLiteral("Pump 1\tequal\tK240 1.6\t\nPump 2\tequal\tK240 1.6\t\n"
                                             "Pump 3\tequal\tK240 1.6\t\n"));

    // Only Pump 2 now differs. Its state line is followed by a line for the value, with the
    // project's 0.00 first and the drive's 25.00 second; write prints the two the other way round,
    // from what the drive holds to what it will hold.
    drift(2, 2500);
    const CliResult drifted = line(QStringLiteral("compare"));
    EXPECT_EQ(drifted.exitCode, 1);
    EXPECT_TRUE(drifted.outText().contains(QStringLiteral("Pump 2\tdrifted\tK240 1.6\t\nPump 2\tP0.01\t0.00\t25.00\t"
                                                          "drifted\n")))
        << qPrintable(drifted.outText());
    // Pump 2 is still drifted, so exit code 0 shows that drives left out of the list do not count.
    EXPECT_EQ(line(QStringLiteral("compare"), {QStringLiteral("--drives"), QStringLiteral("Pump 1,Pump 3")}).exitCode,
              0)
        << "only the drives named";

    // Connect succeeds although no unit 9 answers, because it stores settings without needing a
    // reply. The failure shows only when compare tries to reach the drive.
    ASSERT_EQ(connect(3, 9).exitCode, 0); // a unit the gateway does not serve
    const CliResult gone = line(QStringLiteral("compare"),
                                {QStringLiteral("--drives"), QStringLiteral("Pump 3"), QStringLiteral("--json")});
    EXPECT_EQ(gone.exitCode, 1);
    const QJsonObject failed = QJsonDocument::fromJson(gone.out).array().at(0).toObject();
    EXPECT_EQ(failed[u"state"].toString(), QStringLiteral("failed"));
    // The default of true makes the check fail when the key is absent as well as when the drive is
    // reported online.
    EXPECT_EQ(failed[u"online"].toBool(true), false);
    EXPECT_EQ(failed[u"connection"].toString(), QStringLiteral("127.0.0.1:%1 unit 9").arg(sim.Port()));
}

TEST_F(LineCommandTest, UsageErrorsExitTwoAndNothingIsSent)
{
    // The drive now holds 2500 and the project 0, so a write that got through in spite of its bad
    // arguments would change the register. The check after the loop would then see 0.
    drift(1, 2500);
    // In order: no action, an unknown action, --yes on a command that sends nothing, zero jobs, an
    // empty name after the last comma, and an option that read does not take.
    const QList<QStringList> wrong{
        {QStringLiteral("line")},
        {QStringLiteral("line"), QStringLiteral("reset"), file},
        {QStringLiteral("line"), QStringLiteral("compare"), file, QStringLiteral("--yes")},
        {QStringLiteral("line"), QStringLiteral("write"), file, QStringLiteral("--jobs"), QStringLiteral("0")},
        {QStringLiteral("line"), QStringLiteral("write"), file, QStringLiteral("--drives"), QStringLiteral("Pump 1,")},
        {QStringLiteral("line"), QStringLiteral("read"), file, QStringLiteral("--color")},
    };
    for (const QStringList &args : wrong) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(runCli(args).exitCode, 2);
    }
    EXPECT_EQ(frequencyOnDrive(1), 2500);
    EXPECT_EQ(line(QStringLiteral("compare"), {QStringLiteral("--drives"), QStringLiteral("Fan")}).exitCode, 1)
        << "no such drive";
}

TEST_F(LineCommandTest, ReadTakesEveryDrivesValuesIntoTheProjectAndRecordsWhatChanged)
{
    drift(1, 1000);
    drift(3, 3000);
    // Two jobs for three drives, so one drive has to wait for another to finish. The record below
    // still lists the drives in project order.
    const CliResult read = line(QStringLiteral("read"), {QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(read.exitCode, 0) << qPrintable(read.errText());
    // The column for the old value stays blank in the output of read; the record in the history
    // does keep it, as the "0" before "1000" for Pump 1 shows.
    EXPECT_TRUE(read.outText().contains(QStringLiteral("Pump 3\tP0.01\t\t30.00\tread\n")))
        << qPrintable(read.outText());
    CProjectHistory history;
    EXPECT_EQ(frequencyInProject(QStringLiteral("Pump 1"), &history), 1000);
    EXPECT_EQ(frequencyInProject(QStringLiteral("Pump 2")), 0);
    EXPECT_EQ(frequencyInProject(QStringLiteral("Pump 3")), 3000);

    // One run makes one record, however many drives it covers. Pump 2 has an entry too, with no
    // values, because what was read from it equals the project.
    ASSERT_EQ(history.records.size(), 1u);
    const CommissioningRecord &record = history.records.front();
    EXPECT_EQ(record.kind, CommissioningRecord::readAll);
    EXPECT_TRUE(record.time.isValid());
    EXPECT_FALSE(record.computer.isEmpty());
    ASSERT_EQ(record.drives.size(), 3u);
    EXPECT_EQ(record.drives[0].model, QStringLiteral("K240"));
    EXPECT_EQ(record.drives[0].connection, QStringLiteral("127.0.0.1:%1 unit 1").arg(sim.Port()));
    ASSERT_EQ(record.drives[0].values.size(), 1u);
    EXPECT_EQ(record.drives[0].values[0], (CommissioningValue{QStringLiteral("Basic/P0.01"),
                                                              QStringLiteral("0"),
                                                              QStringLiteral("1000"),
                                                              CommissioningValue::read,
                                                              {}}));
    EXPECT_TRUE(record.drives[1].values.empty());

    EXPECT_EQ(line(QStringLiteral("compare")).exitCode, 0) << "the project now holds what the drives hold";
}

TEST_F(LineCommandTest, WriteListsTheChangesAndSendsThemOnlyWithYes)
{
    drift(2, 2500);
    // Without --yes the command only lists, and it exits 0 even though there is something to
    // write.
    const CliResult listed = line(QStringLiteral("write"));
    EXPECT_EQ(listed.exitCode, 0) << qPrintable(listed.errText());
    EXPECT_TRUE(listed.outText().contains(QStringLiteral("Pump 2\tP0.01\t25.00\t0.00\tto write\n")))
        << qPrintable(listed.outText());
    EXPECT_TRUE(listed.outText().endsWith(QStringLiteral("Nothing was sent: --yes sends.\n")));
    EXPECT_EQ(frequencyOnDrive(2), 2500);
    CProjectHistory history;
    // Called for the history alone, so the returned frequency is ignored.
    frequencyInProject(QStringLiteral("Pump 2"), &history);
    EXPECT_TRUE(history.records.empty()) << "a listing is no commissioning";

    const CliResult sent = line(QStringLiteral("write"), {QStringLiteral("--yes")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.errText());
    EXPECT_TRUE(sent.outText().contains(QStringLiteral("Pump 2\tconfirmed\tK240 1.6\t\nPump 2\tP0.01\t25.00\t0.00\t"
                                                       "confirmed\n")))
        << qPrintable(sent.outText());
    EXPECT_EQ(frequencyOnDrive(2), 0);
    EXPECT_EQ(frequencyOnDrive(1), 0);

    // The record is in the saved file, and the history command shows it.
    frequencyInProject(QStringLiteral("Pump 2"), &history);
    // The second call has replaced the history read before, so the single record is that of the
    // run with --yes; the listing added none.
    ASSERT_EQ(history.records.size(), 1u);
    EXPECT_EQ(history.records[0].kind, CommissioningRecord::writeAll);
    ASSERT_EQ(history.records[0].drives[1].values.size(), 1u);
    EXPECT_EQ(history.records[0].drives[1].values[0].result, CommissioningValue::confirmed);
    EXPECT_EQ(history.records[0].drives[1].values[0].before, QStringLiteral("2500"));
    const CliResult shown = runCli(
        {QStringLiteral("history"), file, QStringLiteral("--drive"), QStringLiteral("Pump 2")});
    ASSERT_EQ(shown.exitCode, 0);
    const QStringList lines = shown.outText().split(u'\n');
    // The split keeps empty parts, so the text after the last line break counts as a line. The
    // check guards the three indexes used below.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("record write "))) << qPrintable(shown.outText());
    EXPECT_EQ(lines[1], QStringLiteral("\tdrive\tPump 2\t127.0.0.1:%1 unit 2\tK240 1.6\tdone\t").arg(sim.Port()));
    EXPECT_EQ(lines[2], QStringLiteral("\tvalue\tPump 2\tBasic/P0.01\t2500\t0\tconfirmed\t"));
    // Asked without --drive, so the record shows all three drives, including the two in which
    // nothing changed.
    const CliResult json = runCli({QStringLiteral("history"), file, QStringLiteral("--json")});
    const QJsonObject newest = QJsonDocument::fromJson(json.out).array().at(0).toObject();
    EXPECT_EQ(newest[u"record"].toString(), QStringLiteral("write"));
    EXPECT_EQ(newest[u"drives"].toArray().size(), 3);
}

// Connect stores the settings as the dialog does; a run's own --host then
// overrides a stored host name.
TEST_F(LineCommandTest, ConnectStoresANamedHostOrASerialDeviceAndRefusesSettingsThatCannotWork)
{
    // Names under .invalid are reserved and never resolve, so the success shows that connect does
    // not look the host up. Port and unit remain those that SetUp stored.
    const CliResult stored = runCli({QStringLiteral("drive"), QStringLiteral("connect"), file,
                                     QStringLiteral("--drive"), QStringLiteral("Pump 1"), QStringLiteral("--host"),
                                     QStringLiteral("plc-7.invalid")});
    ASSERT_EQ(stored.exitCode, 0) << qPrintable(stored.errText());
    EXPECT_EQ(stored.outText(), QStringLiteral("Pump 1: reached at plc-7.invalid:%1 unit 1\n").arg(sim.Port()))
        << "the settings not given are kept";
    // The stored host cannot be reached, so this compare can succeed only by using the given
    // address together with the stored port and unit.
    const CliResult overridden = runCli({QStringLiteral("drive"), QStringLiteral("compare"), file,
                                         QStringLiteral("--drive"), QStringLiteral("Pump 1"), QStringLiteral("--host"),
                                         QStringLiteral("127.0.0.1")});
    EXPECT_EQ(overridden.exitCode, 0) << qPrintable(overridden.errText());

    // The change to a serial line replaces host and port in the description, while unit 1 is
    // carried over from the earlier settings.
    const CliResult serial = runCli({QStringLiteral("drive"), QStringLiteral("connect"), file,
                                     QStringLiteral("--drive"), QStringLiteral("Pump 1"), QStringLiteral("--serial"),
                                     QStringLiteral("/dev/pts/4"), QStringLiteral("--baud"), QStringLiteral("38400")});
    EXPECT_EQ(serial.exitCode, 0) << qPrintable(serial.errText());
    EXPECT_EQ(serial.outText(), QStringLiteral("Pump 1: reached at /dev/pts/4 unit 1\n"));
    // A Modbus unit address is a single byte, so 300 is refused when it is to be stored. Unit 9 in
    // the compare test is accepted because it is valid and merely silent.
    const CliResult unusable = connect(2, 300);
    EXPECT_EQ(unusable.exitCode, 1);
}
} // namespace
