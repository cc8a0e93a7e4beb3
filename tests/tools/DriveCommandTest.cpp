#include "link/ModbusClient.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
int newProject(const QString &file)
{
    return runCli({QStringLiteral("new"), file, QStringLiteral("--name"), QStringLiteral("Plant"),
                   QStringLiteral("--drive"), QStringLiteral("Pump"), QStringLiteral("--model"), QStringLiteral("K240"),
                   QStringLiteral("--version"), QStringLiteral("1.6")})
        .exitCode;
}
} // namespace

// torvane-cli drive against the simulator, on a project of one K240 1.6
// drive "Pump" made by torvane-cli new (its settings are the defaults: the
// options give the port).
class DriveCommandTest : public ::testing::Test
{
protected:
    // Each check stops the set-up at the first failure, and GoogleTest then skips the test body,
    // so no test runs without a folder, a serving simulator and a project.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(sim.Serving());
        ASSERT_EQ(newProject(project), 0);
    }
    // Joins the options shared by the project's commands with those of one test. The extra options
    // come last and must not repeat the ones given here.
    CliResult drive(const QString &action, const QStringList &more = {})
    {
        return runCli(QStringList{QStringLiteral("drive"), action, project, QStringLiteral("--drive"),
                                  QStringLiteral("Pump"), QStringLiteral("--port"), QString::number(sim.Port()),
                                  QStringLiteral("--timeout"), QStringLiteral("300")}
                      + more);
    }
    // Changes the drive alone, so that the saved project no longer agrees with it. A failed
    // assertion here leaves only this helper; the test that called it goes on.
    void drift(quint16 frequency)
    {
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        // Register 257 holds what compare prints as P0.01, in hundredths: 2500 reads as 25.00.
        ASSERT_EQ(client.Write(257, frequency), 0);
    }

    QTemporaryDir folder;
    // Initialised from folder, so it has to stay declared after it.
    QString project = folder.filePath(QStringLiteral("plant.vmproj"));
    // GoogleTest builds a new fixture for each test, so a drift made in one test is gone in the
    // next.
    DriveSimulator sim;
};

TEST_F(DriveCommandTest, CompareTellsADriftedDriveAsDiffDoes)
{
    const CliResult same = drive(QStringLiteral("compare"));
    EXPECT_EQ(same.exitCode, 0) << qPrintable(same.errText());
    EXPECT_TRUE(same.out.isEmpty());
    drift(2500);
    const CliResult drifted = drive(QStringLiteral("compare"));
    EXPECT_EQ(drifted.exitCode, 1) << qPrintable(drifted.errText());
    // The columns are the parameter, the project's value and the drive's value. The new project
    // still holds 0.00, and the drive was set to 25.00.
    EXPECT_EQ(drifted.outText(), QStringLiteral("P0.01\t0.00\t25.00\n"));
    const CliResult json = drive(QStringLiteral("compare"), {QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_TRUE(json.outText().contains(QStringLiteral("\"drive\": \"25.00\""))) << qPrintable(json.outText());
}

TEST_F(DriveCommandTest, ReadTakesTheDrivesValuesIntoTheSavedProject)
{
    drift(2500);
    const CliResult read = drive(QStringLiteral("read"));
    EXPECT_EQ(read.exitCode, 0) << qPrintable(read.errText());
    // Compare loads the project from disk in a run of its own, so a 0 here shows that read saved
    // the 25.00 and did not merely fetch it.
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 0);
}

TEST_F(DriveCommandTest, FailuresNeverExitZero)
{
    // Nothing answers as unit 9, so the request runs into the timeout. Compare must say 2 here,
    // because its 1 already means that values differ.
    const CliResult otherUnit = drive(QStringLiteral("compare"), {QStringLiteral("--unit"), QStringLiteral("9")});
    EXPECT_EQ(otherUnit.exitCode, 2);
    EXPECT_TRUE(otherUnit.errText().contains(QStringLiteral("no answer in time"))) << qPrintable(otherUnit.errText());
    const CliResult read = drive(QStringLiteral("read"), {QStringLiteral("--unit"), QStringLiteral("9")});
    EXPECT_EQ(read.exitCode, 1);
    // The address is right but nothing listens on the port, so the connection fails at once
    // instead of timing out.
    const CliResult refused = runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--host"),
                                      QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                      QString::number(DriveSimulator::ClosedPort())});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errText().contains(QStringLiteral("refused"))) << qPrintable(refused.errText());
    // Compare gives 2 for a failed exchange as well, so this code alone does not tell at which
    // step the host was turned down.
    EXPECT_EQ(drive(QStringLiteral("compare"), {QStringLiteral("--host"), QStringLiteral("plant-drive")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("drive"), QStringLiteral("reset")}).exitCode, 2);
}

TEST_F(DriveCommandTest, DetectTellsTheModelAndVersion)
{
    // Detect needs no project: the model and the version come from what the drive answers.
    const CliResult found = runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--port"),
                                    QString::number(sim.Port()), QStringLiteral("--json")});
    EXPECT_EQ(found.exitCode, 0) << qPrintable(found.errText());
    EXPECT_EQ(found.outText(), QStringLiteral("{\"model\":\"K240\",\"version\":\"1.6\"}\n"));
}

TEST_F(DriveCommandTest, WriteListsTheChangesAndSendsThemOnlyWhenAskedTo)
{
    drift(2500);
    const CliResult listed = drive(QStringLiteral("write"));
    EXPECT_EQ(listed.exitCode, 0) << qPrintable(listed.errText());
    // The arrow runs from the drive's present value to the project's, which is the direction of
    // the write.
    EXPECT_TRUE(listed.outText().contains(QStringLiteral("P0.01 Command frequency: 25.00 -> 0.00")))
        << qPrintable(listed.outText());
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 1) << "nothing was sent without --yes";
    const CliResult sent = drive(QStringLiteral("write"), {QStringLiteral("--yes")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.errText());
    EXPECT_TRUE(sent.outText().contains(QStringLiteral("confirmed"))) << qPrintable(sent.outText());
    // The drive has taken the project's 0.00, so the two agree again.
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 0);
}

// A drive that tells nothing of itself: detect cannot name it but confirms
// the model given, and a project's drive of that model is read on the word
// of its own model.
TEST(DriveSilentModelTest, DetectConfirmsAGivenModelAndReadTakesTheDrivesOwn)
{
    // The CLI looks the model up by name, so the file has to be in the user's folder before the
    // first command runs; the simulator gets its path directly.
    const QString path = TestEnvironment::installUserModel(QStringLiteral("MUTE_1.0.json"));
    ASSERT_FALSE(path.isEmpty());
    DriveSimulator sim({QStringLiteral("--model-file"), path});
    ASSERT_TRUE(sim.Serving());
    const QString port = QString::number(sim.Port());

    const CliResult detected = runCli(
        {QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--port"), port});
    // Without --model a silent drive cannot be named, and that counts as a failure, not as an
    // empty result.
    EXPECT_EQ(detected.exitCode, 1) << qPrintable(detected.outText());
    const CliResult confirmed = runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--port"),
                                        port, QStringLiteral("--model"), QStringLiteral("MUTE"),
                                        QStringLiteral("--version"), QStringLiteral("1.0")});
    EXPECT_EQ(confirmed.exitCode, 0) << qPrintable(confirmed.errText());
    EXPECT_EQ(confirmed.outText(), QStringLiteral("MUTE 1.0\n"));
    const CliResult unknown = runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--port"), port,
                                      QStringLiteral("--model"), QStringLiteral("NOPE"), QStringLiteral("--version"),
                                      QStringLiteral("1")});
    EXPECT_EQ(unknown.exitCode, 1);
    // Half a model is a wrong command line, hence 2, unlike the unknown but complete model above,
    // which gives 1.
    EXPECT_EQ(runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--model"),
                      QStringLiteral("MUTE")})
                  .exitCode,
              2)
        << "a model needs its version";

    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("quiet.vmproj"));
    ASSERT_EQ(runCli({QStringLiteral("new"), project, QStringLiteral("--name"), QStringLiteral("Plant"),
                      QStringLiteral("--drive"), QStringLiteral("Quiet"), QStringLiteral("--model"),
                      QStringLiteral("MUTE"), QStringLiteral("--version"), QStringLiteral("1.0")})
                  .exitCode,
              0);
    // The part that both compare runs share; only the drive's register changes between them.
    const QStringList onDrive{project, QStringLiteral("--drive"), QStringLiteral("Quiet"), QStringLiteral("--port"),
                              port};
    const CliResult compared = runCli(QStringList{QStringLiteral("drive"), QStringLiteral("compare")} + onDrive);
    EXPECT_EQ(compared.exitCode, 0) << qPrintable(compared.errText()) << "the project starts at the defaults";
    {
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        // A register is 16 bits without a sign, so -20 travels as 65516. Compare must turn it back
        // into -20 for the output below.
        ASSERT_EQ(client.Write(0, quint16(-20)), 0);
    }
    const CliResult drifted = runCli(QStringList{QStringLiteral("drive"), QStringLiteral("compare")} + onDrive);
    EXPECT_EQ(drifted.exitCode, 1) << qPrintable(drifted.errText());
    // The first value, -7, is the model's default, which the new project holds.
    EXPECT_EQ(drifted.outText(), QStringLiteral("M0\t-7\t-20\n"));
    // The profile is shared by the tests of this process, so the model must not stay behind for
    // later ones.
    QFile::remove(path);
}

TEST(DriveWriteTest, AValueThatIsNotConfirmedExitsOne)
{
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("plant.vmproj"));
    ASSERT_EQ(newProject(project), 0);
    // Reply 1 identifies the drive, 2 to 8 read its blocks, 9 answers the
    // write of the one change and 10 its read-back: both are lost.
    DriveSimulator sim({QStringLiteral("--drop-replies"), QStringLiteral("9,10")});
    {
        // Makes the single change that the reply numbers above count on: 25.00 on the drive
        // against 0.00 in the project. A second differing value would shift them.
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        ASSERT_EQ(client.Write(257, 2500), 0);
    }
    const CliResult sent = runCli({QStringLiteral("drive"), QStringLiteral("write"), project, QStringLiteral("--drive"),
                                   QStringLiteral("Pump"), QStringLiteral("--port"), QString::number(sim.Port()),
                                   QStringLiteral("--timeout"), QStringLiteral("300"), QStringLiteral("--yes")});
    // With the read-back lost too, the CLI cannot know whether the drive took the value, so it
    // must not report success.
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_TRUE(sent.errText().contains(QStringLiteral("no answer in time"))) << qPrintable(sent.errText());
}
