/*
 * Runs the diff command on project files written with the real plug-in and checks its exit code
 * and output. write() builds a project from drive specs, sets one parameter on each drive and
 * saves it; the tests then pass the paths to runCli. The command exits with 0 for equal projects,
 * 1 for differences and 2 for unreadable files, unknown drives or bad arguments.
 */
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/CliRunner.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DriveSpec
{
    QString name;
    QString model;
    QString version;
    int accelerationTime; // P2.00 of group "Acceleration/Deceleration"
};

// Writes project files with the real plug-in in this process.
class DiffCommandTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so write() can count on the
        // factory.
        ASSERT_NE(LoadedPlugin::manager().GetDriveFactory(), nullptr) << "the core plug-in did not load";
    }

    // The list must not be empty, since its first drive is passed to Create and the rest are added
    // afterwards. Failures are reported with EXPECT because the ASSERT macros need a function that
    // returns void.
    QString write(const QString &file, const QList<DriveSpec> &drives)
    {
        const QString path = m_folder.filePath(file);
        CINV_Project project(LoadedPlugin::projectLinks());
        const DriveSpec &first = drives.first();
        EXPECT_EQ(project.Create({QStringLiteral("Plant"), path, first.name, first.model, first.version}), 1);
        IItemCreator *creator = project.GetItemCreator();
        for (qsizetype i = 1; i < drives.size(); ++i)
            project.GetProjectItem()->AddChild(
                creator->CreateDrive(drives[i].name, drives[i].model, drives[i].version));
        // Child i has to belong to spec i: the drive made by Create comes first and the others
        // follow in list order.
        for (qsizetype i = 0; i < drives.size(); ++i) {
            IDriveData *data = project.GetProjectItem()->GetChildren().at(i)->GetDriveData();
            data->GetPropertyGroup(QStringLiteral("Acceleration/Deceleration"))
                ->SetInt(QStringLiteral("P2.00"), drives[i].accelerationTime);
        }
        EXPECT_EQ(project.Save(), 1);
        return path;
    }
};

// The times are integers in tenths: 50 is printed as 5.0 and 100 as 10.0.
const DriveSpec kPump{QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6"), 50};
const DriveSpec kFan{QStringLiteral("Fan"), QStringLiteral("K280"), QStringLiteral("2.0"), 100};

TEST_F(DiffCommandTest, EqualProjectsPrintNothingAndExitZero)
{
    const QString a = write(QStringLiteral("a.vmproj"), {kPump, kFan});
    const QString b = write(QStringLiteral("b.vmproj"), {kPump, kFan});
    // The second round compares the file with itself.
    for (const QString &right : {b, a}) {
        const CliResult result = runCli({QStringLiteral("diff"), a, right});
        EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errText());
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// The lines are sorted by drive name, Fan, Mixer, Pump, though the drives were written as Pump,
// Fan, Mixer. Mixer is only in the first file, so its name fills the left column and the right one
// stays empty.
TEST_F(DiffCommandTest, DifferencesArePrintedOnePerLineInTreeOrder)
{
    DriveSpec changedPump = kPump;
    changedPump.accelerationTime = 125;
    DriveSpec changedFan = kFan;
    changedFan.accelerationTime = 7;
    const QString a = write(QStringLiteral("a.vmproj"),
                            {kPump, kFan, {QStringLiteral("Mixer"), QStringLiteral("S100"), QStringLiteral("1.0"), 1}});
    const QString b = write(QStringLiteral("b.vmproj"), {changedPump, changedFan});
    const CliResult result = runCli({QStringLiteral("diff"), a, b});
    EXPECT_EQ(result.exitCode, 1) << qPrintable(result.errText());
    EXPECT_EQ(result.outText(), QStringLiteral("Plant\\Fan\\Acceleration/Deceleration\tP2.00\t10.0\t0.7\n"
                                               "Plant\\Mixer\t\tMixer\t\n"
                                               "Plant\\Pump\\Acceleration/Deceleration\tP2.00\t5.0\t12.5\n"));

    // With --drive, two drives of different names are paired, and the path begins with the left
    // drive instead of the project. Only the start of the output is checked, so further difference
    // lines may follow the model line.
    const CliResult drives = runCli(
        {QStringLiteral("diff"), a, b, QStringLiteral("--drive"), QStringLiteral("Pump:Fan")});
    EXPECT_EQ(drives.exitCode, 1);
    EXPECT_TRUE(drives.outText().startsWith(QStringLiteral("Pump\tModel and version\tK240 1.6\tK280 2.0\n")))
        << qPrintable(drives.outText());
}

TEST_F(DiffCommandTest, UnreadableFilesUnknownDrivesAndBadArgumentsExitTwo)
{
    const QString a = write(QStringLiteral("a.vmproj"), {kPump});
    const QString damaged = m_folder.filePath(QStringLiteral("damaged.vmproj"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    const QList<QStringList> cases = {
        {QStringLiteral("diff"), a, damaged},
        {QStringLiteral("diff"), a, m_folder.filePath(QStringLiteral("missing.vmproj"))},
        {QStringLiteral("diff"), a, a, QStringLiteral("--drive"), QStringLiteral("Pump:Nobody")},
        {QStringLiteral("diff"), a},
        {QStringLiteral("diff"), a, a, QStringLiteral("--drive"), QStringLiteral("A:B:C")},
    };
    for (const QStringList &args : cases) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << qPrintable(args.join(u' '));
        // The message goes to the error stream alone, so a reader of the output cannot take it for
        // a difference line.
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
}

} // namespace
