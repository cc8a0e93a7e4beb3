/*
 * Checks the migrate command, which moves one drive of a project to another version and puts the
 * result in a second file. Each test writes its own source project, runs the command on it and
 * compares the printed steps: dropped, added or clamped, then the group, the parameter, the old
 * value and the new one. Exit code 1 means that the move failed and 2 that the arguments were
 * wrong; in both cases no output file may appear.
 */
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kBasic = QStringLiteral("Basic");

// Projects of one K240 1.6 drive "Pump", written with the real plug-in in this process.
class MigrateCommandTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        ASSERT_NE(LoadedPlugin::manager().GetDriveFactory(), nullptr) << "the core plug-in did not load";
    }

    // The pump's maximum frequency as given (1.5 and 1.6 allow 4000 to 40000).
    QString write(const QString &file, int maximumFrequency = 6000)
    {
        // The project object lives only inside this function, so the commands work on what was
        // saved. The checks are EXPECT because an ASSERT cannot be used in a function that returns
        // a value.
        CINV_Project project(LoadedPlugin::projectLinks());
        EXPECT_EQ(project.Create({QStringLiteral("Plant"), path(file), QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
        project.GetProjectItem()->GetChildren().first()->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(
            QStringLiteral("P0.02"), maximumFrequency);
        EXPECT_EQ(project.Save(), 1);
        return path(file);
    }

    // Passes a complete set of arguments, whatever their values, so its failures come from the
    // move itself. The usage test builds its own argument lists instead.
    static CliResult migrate(const QString &file, const QString &out, const QString &drive, const QString &version)
    {
        return runCli(
            {QStringLiteral("migrate"), file, out, QStringLiteral("--drive"), drive, QStringLiteral("--to"), version});
    }
};

TEST_F(MigrateCommandTest, MovesTo15AndBackReportingTheDroppedThenTheAddedParameters)
{
    const QString file = write(QStringLiteral("plant.vmproj"));
    // The bytes are kept to show after the move that the source file was only read.
    const QByteArray original = FileBytes::read(file);
    const QString older = path(QStringLiteral("older.vmproj"));

    const CliResult down = migrate(file, older, QStringLiteral("Pump"), QStringLiteral("1.5"));
    ASSERT_EQ(down.exitCode, 0) << qPrintable(down.errText());
    // A dropped parameter has an old value and an empty new one; an added one has it the other way
    // round. The whole text is compared, so the order counts too: Communication comes before
    // Protection when dropped and after it when added.
    EXPECT_EQ(down.outText(), QStringLiteral("dropped\tAcceleration/Deceleration\tP2.04\t40\t\n"
                                             "dropped\tCommunication\tP5.06\t5\t\n"
                                             "dropped\tProtection\tP3.07\t0\t\n"));
    EXPECT_EQ(FileBytes::read(file), original);

    const CliResult up = migrate(older, path(QStringLiteral("newer.vmproj")), QStringLiteral("Pump"),
                                 QStringLiteral("1.6"));
    ASSERT_EQ(up.exitCode, 0) << qPrintable(up.errText());
    EXPECT_EQ(up.outText(), QStringLiteral("added\tAcceleration/Deceleration\tP2.04\t\t40\n"
                                           "added\tProtection\tP3.07\t\t0\n"
                                           "added\tCommunication\tP5.06\t\t5\n"));
}

TEST_F(MigrateCommandTest, AValueOutsideTheNewRangeIsReportedClamped)
{
    // 50000 stands for 500.00 and is saved as given, although the range ends at 40000. The move
    // brings it down to that limit, so the report reads 500.00 to 400.00.
    const QString file = write(QStringLiteral("plant.vmproj"), 50000);
    const CliResult result = migrate(file, path(QStringLiteral("out.vmproj")), QStringLiteral("Pump"),
                                     QStringLiteral("1.5"));
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.errText());
    EXPECT_TRUE(result.outText().startsWith(QStringLiteral("clamped\tBasic\tP0.02\t500.00\t400.00\n")))
        << qPrintable(result.outText());
}

TEST_F(MigrateCommandTest, ADriveOfAVersionThatIsNotInstalledMovesWithoutAQuestion)
{
    const QString file = write(QStringLiteral("plant.vmproj"));
    // A project of version 1.7 is made by hand: the contents of a 1.6 project are extracted, the
    // version in the XML is replaced, and the result is packed into a new file.
    const CliResult contents = runCli({QStringLiteral("extract"), file, QStringLiteral("contents")});
    ASSERT_EQ(contents.exitCode, 0);
    QByteArray xml = contents.out;
    xml.replace("<value name=\"version\" value=\"1.6\"", "<value name=\"version\" value=\"1.7\"");
    const QString xmlFile = FileBytes::write(path(QStringLiteral("contents.xml")), xml);
    const QString newer = path(QStringLiteral("newer.vmproj"));
    ASSERT_EQ(runCli({QStringLiteral("pack"), newer, QStringLiteral("contents=") + xmlFile}).exitCode, 0);

    const CliResult result = migrate(newer, path(QStringLiteral("out.vmproj")), QStringLiteral("Pump"),
                                     QStringLiteral("1.5"));
    ASSERT_EQ(result.exitCode, 0) << qPrintable(result.errText());
    // Apart from the version the contents are those of the 1.6 project, so the same three
    // parameters are dropped as in a move from 1.6.
    EXPECT_EQ(result.outText().count(QStringLiteral("dropped\t")), 3) << qPrintable(result.outText());
    EXPECT_FALSE(result.errText().contains(QStringLiteral("Move it to version"))) << qPrintable(result.errText());
}

TEST_F(MigrateCommandTest, AMissingDriveOrVersionOrAnOutThatCannotBeWrittenFailsAndPrintsNoSteps)
{
    const QString file = write(QStringLiteral("plant.vmproj"));
    // Each row has one thing wrong and the rest right: the drive, the version, or an output path
    // in a folder that does not exist. The message therefore has to name that one cause.
    const struct
    {
        const char *drive;
        const char *version;
        const char *out;
        const char *message;
    } cases[] = {{"Fan", "1.5", "out.vmproj", "no drive named 'Fan'"},
                 {"Pump", "9.9", "out.vmproj", "no version '9.9'"},
                 {"Pump", "1.5", "missing/out.vmproj", "could not be written"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const QString out = path(QString::fromUtf8(c.out));
        const CliResult result = migrate(file, out, QString::fromUtf8(c.drive), QString::fromUtf8(c.version));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errText().contains(QString::fromUtf8(c.message))) << qPrintable(result.errText());
        // In the last case the drive and the version are both good, yet no step may be printed,
        // since steps on the output would suggest that the move was saved.
        EXPECT_TRUE(result.outText().isEmpty()) << qPrintable(result.outText());
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(MigrateCommandTest, UsageErrorsShowTheUsage)
{
    const QString file = write(QStringLiteral("plant.vmproj"));
    const QByteArray original = FileBytes::read(file);
    const QString out = path(QStringLiteral("out.vmproj"));
    // The link gives the source file a second name, so a comparison of the two path strings alone
    // would not notice that input and output are the same file.
    const QString link = path(QStringLiteral("link.vmproj"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString drive = QStringLiteral("--drive");
    const QString to = QStringLiteral("--to");
    const QString pump = QStringLiteral("Pump");
    const QString version = QStringLiteral("1.5");
    // The lists run from no arguments through a missing --to, a wrong option name and an empty
    // drive name to an output that is the source itself, first by its own path and then through
    // the link.
    const QList<QStringList> cases = {
        {},
        {file, out},
        {file, out, drive, pump},
        {file, out, drive, pump, QStringLiteral("--version"), version},
        {file, out, drive, QString(), to, version},
        {file, file, drive, pump, to, version},
        {file, link, drive, pump, to, version},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(qPrintable(args.join(u' ')));
        const CliResult result = runCli(QStringList{QStringLiteral("migrate")} + args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.errText().contains(QStringLiteral("Usage: torvane-cli migrate FILE OUT")))
            << qPrintable(result.errText());
        EXPECT_FALSE(QFile::exists(out));
    }
    // Checked after the whole loop, so it also covers the two cases that name the source as
    // output: they must be refused before anything is written.
    EXPECT_EQ(FileBytes::read(file), original);
}

} // namespace
