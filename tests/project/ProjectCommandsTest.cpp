/*
 * Runs the commands of the command-line program on files in a temporary directory and checks exit
 * code, standard output, standard error and what is left on disk. The tests expect exit code 0 for
 * success, 1 for a command that failed and 2 for wrong arguments. Projects come from one shared
 * argument list, and the printed tree is compared with one built in this process through the
 * project classes, so the two readings of a file check each other.
 */
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "pellux/IItem.h"
#include "pellux/IItemVisitor.h"
#include "project/INV_Project.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace {
const QString kDriveKey = QStringLiteral("DRIVE#{69D29A1B-8D17-4E1D-BB8B-AE24F55C67A6}");

// The order is fixed for the callers: the drive name stands at index 5, which the test with
// several runs overwrites.
QStringList newArgs(const QString &out, const QString &model, const QString &version)
{
    return {QStringLiteral("new"),       out,
            QStringLiteral("--name"),    QStringLiteral("Alpha"),
            QStringLiteral("--drive"),   QStringLiteral("Pump"),
            QStringLiteral("--model"),   model,
            QStringLiteral("--version"), version};
}

// The tree as the project in this process reads it, for comparison.
class Lines : public IItemVisitor
{
public:
    // Writes the line at the current depth and then goes one deeper for the children, until Leave
    // steps back. The root is at depth 0, the project at 1 and a drive at 2, so the drive's line
    // starts with four spaces.
    void Visit(IItem *item) override
    {
        text += QString(depth * 2, u' ') + item->GetName() + QStringLiteral(" [") + item->GetTypeKey()
                + QStringLiteral("]\n");
        ++depth;
    }
    void Leave(IItem *) override { --depth; }
    QString text;
    int depth = 0;
};

QString treeInProcess(const QString &file)
{
    CApplicationManager manager;
    manager.LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    Lines lines;
    {
        // The inner block ends the project's life before the prompt service is taken away and the
        // plug-in unloaded, so its destructor still runs with both in place. If Open fails, the
        // text stays empty.
        CINV_Project project(ProjectLinks::FromFactory(manager.GetDriveFactory(), {}));
        if (project.Open(file, 0) && project.GetRoot())
            project.GetRoot()->Accept(lines);
    }
    Prompt::install(nullptr);
    manager.UnloadAll();
    return lines.text;
}

class ProjectCommandsTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Each test gets its own directory, which QTemporaryDir deletes with its contents at the end.
    QTemporaryDir m_dir;
};

TEST_F(ProjectCommandsTest, NewThenTreeShowsTheNewProject)
{
    const QString file = path(QStringLiteral("alpha.vmproj"));
    const CliResult made = runCli(newArgs(file, QStringLiteral("K280"), QStringLiteral("2.0")));
    ASSERT_EQ(made.exitCode, 0) << made.errText().toStdString();
    EXPECT_TRUE(made.errText().isEmpty()) << made.errText().toStdString();
    ASSERT_TRUE(QFile::exists(file));

    const CliResult tree = runCli({QStringLiteral("tree"), file});
    ASSERT_EQ(tree.exitCode, 0) << tree.errText().toStdString();
    const QStringList lines = tree.outText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << tree.outText().toStdString();
    // The container root and the project item carry the project's name.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Alpha ["))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  Alpha ["))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("    Pump [") + kDriveKey + u']');
    // Exactly depth three: 3 * 2 = 6 spaces and then a character that is no space, so nothing is
    // nested below the drive's own children.
    for (qsizetype i = 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("      ")) && lines[i][6] != u' ') << lines[i].toStdString();
    EXPECT_EQ(tree.outText(), treeInProcess(file));
}

TEST_F(ProjectCommandsTest, NewFailsWithTheMessageAndWritesNothing)
{
    struct Case
    {
        const char *what;
        QString out;
        QString model;
        QString version;
        QString message; // part of standard error
    };
    // The last row uses a model and version that other tests create without error, so only the
    // folder is wrong, and the message has to name it.
    const Case cases[] = {
        {"unknown model", path(QStringLiteral("a.vmproj")), QStringLiteral("Z9"), QStringLiteral("1.0"),
         QStringLiteral("The project could not be created.")},
        {"unknown version", path(QStringLiteral("b.vmproj")), QStringLiteral("K240"), QStringLiteral("9.9"),
         QStringLiteral("The project could not be created.")},
        {"missing folder", path(QStringLiteral("no/such/c.vmproj")), QStringLiteral("K240"), QStringLiteral("1.6"),
         path(QStringLiteral("no/such"))},
    };
    for (const Case &c : cases) {
        const CliResult result = runCli(newArgs(c.out, c.model, c.version));
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_TRUE(result.errText().contains(c.message)) << c.what << ": " << result.errText().toStdString();
        EXPECT_FALSE(QFile::exists(c.out)) << c.what;
    }
}

TEST_F(ProjectCommandsTest, NewLeavesAnExistingFileAlone)
{
    const QString file = path(QStringLiteral("kept.vmproj"));
    FileBytes::write(file, "mine");
    const CliResult result = runCli(newArgs(file, QStringLiteral("K240"), QStringLiteral("1.6")));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errText().contains(file)) << result.errText().toStdString();
    // Comparing the bytes shows that the file was neither cut short nor replaced.
    EXPECT_EQ(FileBytes::read(file), QByteArray("mine"));
}

TEST_F(ProjectCommandsTest, WrongArgumentsAreUsageErrors)
{
    const QString file = path(QStringLiteral("u.vmproj"));
    // The third list has as many arguments as a correct call, but --colour stands where --version
    // belongs, so a check of the count alone would let it through.
    const QStringList cases[] = {
        {QStringLiteral("new")},
        {QStringLiteral("new"), file, QStringLiteral("--name"), QStringLiteral("A")},
        {QStringLiteral("new"), file, QStringLiteral("--name"), QStringLiteral("A"), QStringLiteral("--drive"),
         QStringLiteral("D"), QStringLiteral("--model"), QStringLiteral("K240"), QStringLiteral("--colour"),
         QStringLiteral("1.6")},
        {QStringLiteral("tree")},
        {QStringLiteral("tree"), file, file},
    };
    for (const QStringList &args : cases) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.errText().startsWith(QStringLiteral("Usage: torvane-cli ") + args.first()))
            << result.errText().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ProjectCommandsTest, TreeFailsWithTheErrorTextWhenOpenFails)
{
    const QString notAProject = path(QStringLiteral("junk.vmproj"));
    QFile junk(notAProject);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a project");
    junk.close();
    // Both calls are well formed, so they end with 1 and not with the 2 of a usage error, and
    // standard output stays empty.
    for (const QString &file : {path(QStringLiteral("missing.vmproj")), notAProject}) {
        const CliResult result = runCli({QStringLiteral("tree"), file});
        EXPECT_EQ(result.exitCode, 1) << file.toStdString();
        EXPECT_FALSE(result.errText().trimmed().isEmpty()) << file.toStdString();
        EXPECT_TRUE(result.outText().isEmpty()) << result.outText().toStdString();
    }
}
// Output that never reaches its file is a failure, however small it is and
// whichever command printed it.
TEST_F(ProjectCommandsTest, CommandsFailWhenStandardOutputCannotBeWritten)
{
    const QString file = path(QStringLiteral("alpha.vmproj"));
    ASSERT_EQ(runCli(newArgs(file, QStringLiteral("K240"), QStringLiteral("1.6"))).exitCode, 0);
    const QString full = QStringLiteral("/dev/full");
    if (!QFile::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    // The device fails each write with ENOSPC, and the expected wording is asked of the system
    // instead of being written out here.
    const QByteArray noSpace = QByteArray::fromStdString(std::system_category().message(ENOSPC));
    const QStringList commands[] = {
        {QStringLiteral("list"), file},
        {QStringLiteral("verify"), file},
        {QStringLiteral("extract"), file, QStringLiteral("contents")},
        {QStringLiteral("tree"), file},
        {QStringLiteral("crc"), file},
        {QStringLiteral("models")},
        {QStringLiteral("--help")},
    };
    for (const QStringList &args : commands) {
        // The plain run has to succeed first, so that the failure of the second one can only come
        // from its redirected output.
        EXPECT_EQ(runCli(args).exitCode, 0) << args.first().toStdString();
        const CliResult result = runCli(args, {{}, full});
        EXPECT_EQ(result.exitCode, 1) << args.first().toStdString();
        EXPECT_TRUE(result.err.contains(noSpace)) << args.first().toStdString() << ": " << result.err.constData();
    }
}

// The temporary beside a target has a short name of its own, so targets
// with the longest names a file system takes are written too.
TEST_F(ProjectCommandsTest, TargetsWithTheLongestNamesAreWritten)
{
    const QString input = FileBytes::write(path(QStringLiteral("in.xml")), "<x/>");
    // The suffix .vmproj has 7 characters, so length counts the whole name, up to the 255 that
    // common Linux file systems allow. A temporary named by adding six characters to the target
    // would fail from 250 on, as 250 + 6 = 256.
    for (int length = 244; length <= 255; ++length) {
        const QString packed = path(QString(length - 7, u'p') + QStringLiteral(".vmproj"));
        const CliResult pack = runCli({QStringLiteral("pack"), packed, QStringLiteral("contents=") + input});
        EXPECT_EQ(pack.exitCode, 0) << length << ": " << pack.err.constData();
        const QString made = path(QString(length - 7, u'n') + QStringLiteral(".vmproj"));
        const CliResult created = runCli(newArgs(made, QStringLiteral("K240"), QStringLiteral("1.6")));
        EXPECT_EQ(created.exitCode, 0) << length << ": " << created.err.constData();
        EXPECT_EQ(runCli({QStringLiteral("verify"), packed}).exitCode, 0) << length;
        EXPECT_EQ(runCli({QStringLiteral("tree"), made}).exitCode, 0) << length;
        // These are in.xml and the two new files. Hidden files are counted, so a temporary left
        // behind under a dot name shows up too.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << length;
        QFile::remove(packed);
        QFile::remove(made);
    }
}

// Of several runs of new for one OUT at once, exactly one writes it.
TEST_F(ProjectCommandsTest, OnlyOneOfSeveralNewRunsForOneFileWritesIt)
{
    const QString file = path(QStringLiteral("race.vmproj"));
    // All four are started before the first wait, so they can overlap. They are held by pointer
    // because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &drive :
         {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4")}) {
        QStringList args = newArgs(file, QStringLiteral("K240"), QStringLiteral("1.6"));
        args[5] = drive;
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(cliProgram(), args);
    }
    int written = 0;
    QString winner;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i]->waitForFinished(30000));
        const QString err = QString::fromUtf8(runs[i]->readAllStandardError());
        if (runs[i]->exitCode() == 0) {
            ++written;
            // Index i belongs to drive D(i + 1): the second process, i = 1, was given D2.
            winner = QStringLiteral("D%1").arg(i + 1);
        } else {
            EXPECT_EQ(runs[i]->exitCode(), 1);
            EXPECT_TRUE(err.contains(QStringLiteral("exists already"))) << err.toStdString();
        }
    }
    EXPECT_EQ(written, 1);
    // The drive in the file has to be that of the run that reported success, so a losing run has
    // not written over it.
    const CliResult tree = runCli({QStringLiteral("tree"), file});
    EXPECT_TRUE(tree.outText().contains(QStringLiteral("    ") + winner + QStringLiteral(" [")))
        << tree.outText().toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("race.vmproj")});
}
} // namespace
