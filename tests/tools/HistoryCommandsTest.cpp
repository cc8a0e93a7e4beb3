/*
 * Checks the history and snapshot commands against a project file that the test itself writes and
 * saves through CINV_Project. The fixture's project object lives in the test, while the commands
 * are given only the path, so a change has to be saved before a command can report it. Where
 * commands store something in the file, the test closes the project first and opens it again
 * before it edits further. Results are judged by exit code and by tab-separated lines or JSON, in
 * which the old value stands before the new one.
 */
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A project of one K240 1.6 drive "Pump", written with the real plug-in in this
// process, and changed by it over saves.
class HistoryCommandsTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        ASSERT_NE(LoadedPlugin::manager().GetDriveFactory(), nullptr) << "the core plug-in did not load";
        file = path(QStringLiteral("plant.vmproj"));
        ASSERT_EQ(project.Create({QStringLiteral("Plant"), file, QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
    }
    // Edits the first child of the project item, here the only drive, and saves at once, so each
    // call with a new value adds one save to the history. Calls with 7000 and then 8000 give the
    // changes 6000 to 7000 and 7000 to 8000. The project must be open.
    void saveWithMaximum(int value)
    {
        project.GetProjectItem()
            ->GetChildren()
            .first()
            ->GetDriveData()
            ->GetPropertyGroup(QStringLiteral("Basic"))
            ->SetInt(QStringLiteral("P0.02"), value);
        ASSERT_EQ(project.Save(), 1);
    }
    CliResult snapshot(const QString &action, const QStringList &options = {}) const
    {
        return runCli(QStringList{QStringLiteral("snapshot"), action, file} + options);
    }
    static QStringList named(const QString &name)
    {
        return {QStringLiteral("--name"), name, QStringLiteral("--drive"), QStringLiteral("Pump")};
    }

    QString file;
    CINV_Project project{LoadedPlugin::projectLinks()};
};

} // namespace

TEST_F(HistoryCommandsTest, HistoryPrintsTheSavesNewestFirstAsTextAndJson)
{
    saveWithMaximum(7000);
    saveWithMaximum(8000);
    const CliResult text = runCli({QStringLiteral("history"), file});
    ASSERT_EQ(text.exitCode, 0) << qPrintable(text.errText());
    const QStringList lines = text.outText().split(u'\n', Qt::SkipEmptyParts);
    // Three saves of two lines each, a heading and one change. The creation in SetUp counts as the
    // oldest save, which is why the last line is the added drive and why 6000, the value it was
    // created with, is the first "before".
    ASSERT_EQ(lines.size(), 6) << qPrintable(text.outText());
    EXPECT_TRUE(lines[0].startsWith(u"save "));
    EXPECT_EQ(lines[1], QStringLiteral("\tvalue\tPump\tBasic/P0.02\t7000\t8000"));
    EXPECT_EQ(lines[3], QStringLiteral("\tvalue\tPump\tBasic/P0.02\t6000\t7000"));
    EXPECT_EQ(lines[5], QStringLiteral("\tadded\tPump\t\t\t"));

    const CliResult json = runCli(
        {QStringLiteral("history"), file, QStringLiteral("--drive"), QStringLiteral("Pump"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << qPrintable(json.errText());
    const QJsonArray saves = QJsonDocument::fromJson(json.outText().toUtf8()).array();
    ASSERT_EQ(saves.size(), 3);
    const QJsonObject newest = saves[0].toObject()[u"changes"].toArray()[0].toObject();
    EXPECT_EQ(newest[u"kind"].toString(), QStringLiteral("value"));
    EXPECT_EQ(newest[u"after"].toString(), QStringLiteral("8000"));

    // A drive name that the project does not hold is a failure and exits 1; a command line without
    // the file is a usage error and exits 2.
    EXPECT_EQ(runCli({QStringLiteral("history"), file, QStringLiteral("--drive"), QStringLiteral("Fan")}).exitCode, 1);
    EXPECT_EQ(runCli({QStringLiteral("history")}).exitCode, 2);
}

TEST_F(HistoryCommandsTest, SnapshotTakeDiffRestoreGoThroughTheSaveAndDiffExitsAsDiffDoes)
{
    ASSERT_EQ(project.Close(), 1);
    const CliResult take = snapshot(QStringLiteral("take"), named(QStringLiteral("as commissioned"))
                                                                + QStringList{QStringLiteral("--note"), u"ok"_qs});
    ASSERT_EQ(take.exitCode, 0) << qPrintable(take.errText());
    // A snapshot name can be taken once for a drive; the second take is refused.
    EXPECT_EQ(snapshot(QStringLiteral("take"), named(QStringLiteral("as commissioned"))).exitCode, 1);
    const CliResult list = snapshot(QStringLiteral("list"));
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_TRUE(list.outText().startsWith(QStringLiteral("as commissioned\tPump\t"))) << qPrintable(list.outText());
    EXPECT_TRUE(list.outText().endsWith(QStringLiteral("\tok\n")));

    // The snapshot equals the project here, so diff exits 0. Once they differ it exits 1, and 2 is
    // left for a diff that could not be made.
    EXPECT_EQ(snapshot(QStringLiteral("diff"), named(QStringLiteral("as commissioned"))).exitCode, 0);
    // Opening again loads the file as the take command left it, so the save below keeps the
    // snapshot that diff and restore look up later.
    ASSERT_EQ(project.Open(file, 0), 1);
    saveWithMaximum(9000);
    project.GetProjectItem()->MarkSaved();
    ASSERT_EQ(project.Close(), 1);
    const CliResult diff = snapshot(QStringLiteral("diff"), named(QStringLiteral("as commissioned")));
    EXPECT_EQ(diff.exitCode, 1);
    EXPECT_EQ(diff.outText(), QStringLiteral("\tvalue\tPump\tBasic/P0.02\t6000\t9000\n"));

    const CliResult restore = snapshot(QStringLiteral("restore"), named(QStringLiteral("as commissioned")));
    ASSERT_EQ(restore.exitCode, 0) << qPrintable(restore.errText());
    // Restore prints the changes it makes, from the current 9000 back to the 6000 of the snapshot,
    // which is the diff line with its values swapped.
    EXPECT_EQ(restore.outText(), QStringLiteral("\tvalue\tPump\tBasic/P0.02\t9000\t6000\n"));
    EXPECT_EQ(snapshot(QStringLiteral("diff"), named(QStringLiteral("as commissioned"))).exitCode, 0);
    const CliResult history = runCli({QStringLiteral("history"), file});
    EXPECT_TRUE(history.outText().contains(QStringLiteral("\tvalue\tPump\tBasic/P0.02\t9000\t6000\n")));

    // An unknown snapshot exits 2 from diff, because 1 already means "differs", but 1 from
    // restore, where 1 is the plain failure code.
    EXPECT_EQ(snapshot(QStringLiteral("diff"), named(QStringLiteral("missing"))).exitCode, 2);
    EXPECT_EQ(snapshot(QStringLiteral("diff")).exitCode, 2);
    EXPECT_EQ(snapshot(QStringLiteral("restore"), named(QStringLiteral("missing"))).exitCode, 1);
    EXPECT_EQ(snapshot(QStringLiteral("rename")).exitCode, 2);
}
