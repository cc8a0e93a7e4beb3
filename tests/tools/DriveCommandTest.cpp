#include "link/ModbusClient.h"
#include "support/CliRunner.h"
#include "torvane-drive-sim/DriveSimulator.h"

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
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(sim.Serving());
        ASSERT_EQ(newProject(project), 0);
    }
    CliResult drive(const QString &action, const QStringList &more = {})
    {
        return runCli(QStringList{QStringLiteral("drive"), action, project, QStringLiteral("--drive"),
                                  QStringLiteral("Pump"), QStringLiteral("--port"), QString::number(sim.Port()),
                                  QStringLiteral("--timeout"), QStringLiteral("300")}
                      + more);
    }
    void drift(quint16 frequency)
    {
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        ASSERT_EQ(client.Write(257, frequency), 0);
    }

    QTemporaryDir folder;
    QString project = folder.filePath(QStringLiteral("plant.vmproj"));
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
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 0);
}

TEST_F(DriveCommandTest, FailuresNeverExitZero)
{
    const CliResult otherUnit = drive(QStringLiteral("compare"), {QStringLiteral("--unit"), QStringLiteral("9")});
    EXPECT_EQ(otherUnit.exitCode, 2);
    EXPECT_TRUE(otherUnit.errText().contains(QStringLiteral("no answer in time"))) << qPrintable(otherUnit.errText());
    const CliResult read = drive(QStringLiteral("read"), {QStringLiteral("--unit"), QStringLiteral("9")});
    EXPECT_EQ(read.exitCode, 1);
    const CliResult refused = runCli({QStringLiteral("drive"), QStringLiteral("detect"), QStringLiteral("--host"),
                                      QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                      QString::number(DriveSimulator::ClosedPort())});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errText().contains(QStringLiteral("refused"))) << qPrintable(refused.errText());
    EXPECT_EQ(drive(QStringLiteral("compare"), {QStringLiteral("--host"), QStringLiteral("plant-drive")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("drive"), QStringLiteral("reset")}).exitCode, 2);
}

TEST_F(DriveCommandTest, DetectTellsTheModelAndVersion)
{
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
    EXPECT_TRUE(listed.outText().contains(QStringLiteral("P0.01 Command frequency: 25.00 -> 0.00")))
        << qPrintable(listed.outText());
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 1) << "nothing was sent without --yes";
    const CliResult sent = drive(QStringLiteral("write"), {QStringLiteral("--yes")});
    EXPECT_EQ(sent.exitCode, 0) << qPrintable(sent.errText());
    EXPECT_TRUE(sent.outText().contains(QStringLiteral("confirmed"))) << qPrintable(sent.outText());
    EXPECT_EQ(drive(QStringLiteral("compare")).exitCode, 0);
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
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        ASSERT_EQ(client.Write(257, 2500), 0);
    }
    const CliResult sent = runCli({QStringLiteral("drive"), QStringLiteral("write"), project, QStringLiteral("--drive"),
                                   QStringLiteral("Pump"), QStringLiteral("--port"), QString::number(sim.Port()),
                                   QStringLiteral("--timeout"), QStringLiteral("300"), QStringLiteral("--yes")});
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_TRUE(sent.errText().contains(QStringLiteral("no answer in time"))) << qPrintable(sent.errText());
}
