/*
 * Checks that torvane-cli does not lose, damage or hang on the files it is pointed at, and that
 * its messages stay clear. The fixture makes a fresh project for each test and remembers its
 * bytes; a test then runs commands on links, locks, devices or damaged data and compares what is
 * left on disk. Plain commands go through runCli, while cases that need a shell, a changed
 * environment or a kill start a QProcess. Exit 1 stands for a refused or failed file operation, 2
 * for a wrong command line or for trouble in diff.
 */
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include "project/WorkspaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock that this process holds on a file while the tool runs in another.
class ReaderLock
{
public:
    // Opened for reading because an fcntl read lock needs a readable descriptor. Callers must
    // check locked() before they rely on the lock, since a failed open or lock only leaves it
    // false.
    ReaderLock(const QString &path, bool flockKind) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        // The empty braces zero the struct. A start and length of 0 cover the whole file from its
        // beginning, and an OFD lock requires l_pid to be 0.
        struct flock fl
        {
        };
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        // Neither call waits: a lock that cannot be had at once gives false instead of hanging the
        // test. The OFD kind belongs to the open file, so it survives when this process opens and
        // closes the same file elsewhere, as FileBytes does; a classic fcntl lock would be dropped
        // by that close.
        m_locked = m_fd >= 0
                   && (flockKind ? ::flock(m_fd, LOCK_SH | LOCK_NB) == 0 : ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0);
    }
    // Closing the descriptor releases either kind of lock, so the lock lasts exactly as long as
    // the object.
    ~ReaderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and end the lock early.
    ReaderLock(const ReaderLock &) = delete;
    ReaderLock &operator=(const ReaderLock &) = delete;
    bool locked() const { return m_locked; }

private:
    // Declared before m_locked and set in the initialiser list; -1 after a failed open, which the
    // destructor then skips.
    int m_fd;
    bool m_locked = false;
};

// The members are public because the case table below reaches them through a FileSafetyTest
// reference, and a derived test class may not use protected members that way.
class FileSafetyTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_project = path(QStringLiteral("plant.vmproj"));
        const CliResult made = runCli({QStringLiteral("new"), m_project, QStringLiteral("--name"),
                                       QStringLiteral("Plant"), QStringLiteral("--drive"), QStringLiteral("Pump"),
                                       QStringLiteral("--model"), QStringLiteral("K240"), QStringLiteral("--version"),
                                       QStringLiteral("1.6")});
        ASSERT_EQ(made.exitCode, 0) << made.errText().toStdString();
        // The reference for later checks that a command left the project untouched to the last
        // byte.
        m_projectBytes = FileBytes::read(m_project);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The command line of a CSV export of the project; out is passed on as spelled, so a test can
    // hand in a link or a path with "./".
    QStringList exportTo(const QString &out) const
    {
        return {QStringLiteral("export"),   m_project, QStringLiteral("--format"), QStringLiteral("csv"),
                QStringLiteral("--output"), out};
    }

    QTemporaryDir m_dir;
    QString m_project;
    QByteArray m_projectBytes;
};

// Fails when the name is already taken, so each test uses it once per folder.
bool makeFifo(const QString &at)
{
    return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
}

// Looks at the link itself and so is true for a dangling one too, whereas QFile::exists follows
// the link and says false.
bool isLink(const QString &at)
{
    return QFileInfo(at).isSymLink();
}
} // namespace

// What export must never replace: the project it reads, under any name; what
// is no regular file; a read-only file; a file another program holds; a link
// that names no file. Each is refused with exit 1 and stays as it was.
TEST_F(FileSafetyTest, ExportRefusesEveryOutputItMustNotReplace)
{
    const struct
    {
        const char *what;
        // Prepares the output in the test's folder and returns the path to export to. The cases
        // share that folder and run in order, so each needs file names of its own.
        std::function<QString(FileSafetyTest &)> make; // OUT
    } cases[] = {
        {"the input itself", [](FileSafetyTest &t) { return t.m_project; }},
        {"the input through ./", [](FileSafetyTest &t) { return t.path(QStringLiteral("./plant.vmproj")); }},
        {"a link to the input",
         [](FileSafetyTest &t) {
             // On Unix QFile::link makes a symbolic link, which can be resolved to the project's
             // path.
             QFile::link(t.m_project, t.path(QStringLiteral("link.vmproj")));
             return t.path(QStringLiteral("link.vmproj"));
         }},
        {"a hard link of the input",
         [](FileSafetyTest &t) {
             // A hard link is the same file under a second name. No resolving of paths shows that;
             // only the file's identity, its device and inode, does.
             const QString at = t.path(QStringLiteral("hard.vmproj"));
             ::link(QFile::encodeName(t.m_project).constData(), QFile::encodeName(at).constData());
             return at;
         }},
        {"a FIFO",
         [](FileSafetyTest &t) {
             // A plain open for writing would block here until a reader came.
             makeFifo(t.path(QStringLiteral("fifo")));
             return t.path(QStringLiteral("fifo"));
         }},
        {"a folder",
         [](FileSafetyTest &t) {
             QDir(t.m_dir.path()).mkdir(QStringLiteral("folder"));
             return t.path(QStringLiteral("folder"));
         }},
        {"a read-only file",
         [](FileSafetyTest &t) {
             const QString at = FileBytes::write(t.path(QStringLiteral("ro.csv")), "old");
             // The mode of a file does not stop a rename over it, since that needs only the right
             // to write in the folder. A writer that replaces files by renaming has to look at the
             // mode itself.
             QFile::setPermissions(at, QFile::ReadOwner);
             return at;
         }},
        {"a dangling link",
         [](FileSafetyTest &t) {
             // The target is never made, so the link names nothing; the check at the end of the
             // loop makes sure that export did not create it.
             QFile::link(t.path(QStringLiteral("nowhere.csv")), t.path(QStringLiteral("dangling.csv")));
             return t.path(QStringLiteral("dangling.csv"));
         }},
    };
    for (const auto &c : cases) {
        const QString out = c.make(*this);
        const QFileInfo before(out);
        // Read only when it is a regular file, or the test itself would block on the FIFO. isFile
        // follows links, so the link to the input is read as well and the dangling one is not.
        const QByteArray old = before.isFile() ? FileBytes::read(out) : QByteArray();
        const CliResult result = runCli(exportTo(out));
        EXPECT_EQ(result.exitCode, 1) << c.what << ": " << result.errText().toStdString();
        EXPECT_FALSE(result.errText().isEmpty()) << c.what;
        // Checked in every case, since four of the outputs are the project under some name.
        EXPECT_EQ(FileBytes::read(m_project), m_projectBytes) << c.what;
        const QFileInfo after(out);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what;
        if (before.isFile()) {
            EXPECT_EQ(FileBytes::read(out), old) << c.what;
        }
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere.csv")))) << c.what;
    }
}

// A file that another program reads under either kind of lock is not replaced.
TEST_F(FileSafetyTest, ExportLeavesAFileThatAnotherProgramHolds)
{
    // On a local Linux file system the flock and fcntl kinds do not see each other, so a writer
    // that asks for only one would miss a program holding the other.
    for (const bool flockKind : {true, false}) {
        // Written before the lock is taken, and only after the reader of the previous turn has
        // gone out of scope.
        const QString out = FileBytes::write(path(QStringLiteral("held.csv")), "old");
        const ReaderLock reader(out, flockKind);
        ASSERT_TRUE(reader.locked());
        const CliResult result = runCli(exportTo(out));
        // The reader's lock is a shared one, and even that must be enough to stop the export.
        EXPECT_EQ(result.exitCode, 1) << (flockKind ? "flock" : "OFD") << result.errText().toStdString();
        EXPECT_EQ(FileBytes::read(out), QByteArray("old"));
    }
}

// The one rule for links: a link to a file is followed, the file it names is
// replaced and the link stays; a link that names no file is refused by every
// writer, which leaves it as it is and makes no file where it points.
TEST_F(FileSafetyTest, EveryWriterFollowsALinkToAFileAndRefusesALinkToNothing)
{
    const QString model = QStringLiteral("K240");
    const struct
    {
        const char *what;
        // Builds the writer's full command line around the given output path, so that one loop can
        // drive them all.
        std::function<QStringList(const QString &out)> args;
    } writers[] = {
        {"export", [this](const QString &out) { return exportTo(out); }},
        {"migrate",
         [this](const QString &out) {
             // The project's drive has version 1.6, so going to 1.5 is a real conversion.
             return QStringList{QStringLiteral("migrate"),
                                m_project,
                                out,
                                QStringLiteral("--drive"),
                                QStringLiteral("Pump"),
                                QStringLiteral("--to"),
                                QStringLiteral("1.5")};
         }},
        {"pack",
         [this](const QString &out) {
             // Here the output comes before its contents, which are given as an entry name, "="
             // and a file.
             return QStringList{QStringLiteral("pack"), out, QStringLiteral("a=") + m_project};
         }},
    };
    const QString target = path(QStringLiteral("target.file"));
    const QString nowhere = path(QStringLiteral("nowhere.file"));
    const QString link = path(QStringLiteral("out.link"));
    for (const auto &writer : writers) {
        // Removes the link, not the file it names. From the second turn on a link to nowhere is
        // left from the turn before, and QFile::link fails when the name is taken.
        QFile::remove(link);
        // Every turn starts from "old" again; otherwise the previous writer's result would pass
        // for this one's.
        FileBytes::write(target, "old");
        ASSERT_TRUE(QFile::link(target, link));
        const CliResult followed = runCli(writer.args(link));
        EXPECT_EQ(followed.exitCode, 0) << writer.what << ": " << followed.errText().toStdString();
        // A writer that renamed its new file over the link would leave a regular file here and the
        // target unchanged.
        EXPECT_TRUE(isLink(link)) << writer.what;
        EXPECT_NE(FileBytes::read(target), QByteArray("old")) << writer.what;

        // The same name now points to nothing, so the outcome differs only because of the target.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(nowhere, link));
        const CliResult refused = runCli(writer.args(link));
        EXPECT_EQ(refused.exitCode, 1) << writer.what << ": " << refused.errText().toStdString();
        EXPECT_TRUE(isLink(link)) << writer.what;
        EXPECT_FALSE(QFile::exists(nowhere)) << writer.what;
    }
    // dump and new write only a new file: a link of either kind is there already.
    for (const QString &kind : {QStringLiteral("dump"), QStringLiteral("new")}) {
        // The link is still the dangling one that the last turn above left behind; this loop
        // relies on it.
        const QStringList args = kind == u"dump"
                                     ? QStringList{kind, model, QStringLiteral("1.6"), QStringLiteral("Pump"), link}
                                     : QStringList{kind,
                                                   link,
                                                   QStringLiteral("--name"),
                                                   QStringLiteral("P"),
                                                   QStringLiteral("--drive"),
                                                   QStringLiteral("Pump"),
                                                   QStringLiteral("--model"),
                                                   model,
                                                   QStringLiteral("--version"),
                                                   QStringLiteral("1.6")};
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 1) << qPrintable(kind);
        // The name counts as taken although the link leads nowhere, so the tool has to look at the
        // link itself and not only at its target.
        EXPECT_TRUE(result.errText().contains(QStringLiteral("exists already"))) << result.errText().toStdString();
        EXPECT_FALSE(QFile::exists(nowhere)) << qPrintable(kind);
    }
}

// Every reader refuses what is no regular file before it reads: a FIFO would
// block it, a device would never end. Each ends at once with its failure.
TEST_F(FileSafetyTest, EveryReaderRefusesWhatIsNoRegularFile)
{
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_TRUE(makeFifo(fifo));
    const QString zero = path(QStringLiteral("zero"));
    // Reached through a link, so a reader has to judge what the link leads to, not the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const QString out = path(QStringLiteral("out.vmproj"));
    // One command line for each reader, with the bad input in the place of the file it reads.
    // Where a command needs a second file, that one is good, so the failure can only come from the
    // input.
    const std::function<QStringList(const QString &)> readers[] = {
        [](const QString &in) {
            return QStringList{QStringLiteral("tree"), in};
        },
        [](const QString &in) {
            return QStringList{QStringLiteral("textconv"), in};
        },
        [](const QString &in) {
            return QStringList{QStringLiteral("export"), in, QStringLiteral("--format"), QStringLiteral("csv")};
        },
        [this](const QString &in) {
            return QStringList{QStringLiteral("diff"), in, m_project};
        },
        [&](const QString &in) {
            // Migrate is the one reader here that also writes; out must still be missing after all
            // the runs.
            return QStringList{QStringLiteral("migrate"),
                               in,
                               out,
                               QStringLiteral("--drive"),
                               QStringLiteral("Pump"),
                               QStringLiteral("--to"),
                               QStringLiteral("1.5")};
        },
        [](const QString &in) {
            return QStringList{QStringLiteral("crc"), in};
        },
        [](const QString &in) {
            return QStringList{QStringLiteral("list"), in};
        },
        [](const QString &in) {
            return QStringList{QStringLiteral("verify"), in};
        },
    };
    for (const QString &input : {fifo, zero, folder}) {
        // Three inputs times eight readers make 24 runs, each started afresh.
        for (const auto &reader : readers) {
            const QStringList args = reader(input);
            const CliResult result = runCli(args);
            // diff, as diff(1), says trouble with 2.
            const int failure = args.first() == u"diff" ? 2 : 1;
            EXPECT_EQ(result.exitCode, failure)
                << qPrintable(args.join(u' ')) << ": " << result.errText().toStdString();
            EXPECT_TRUE(result.errText().contains(QStringLiteral("not a regular file"))
                        || result.errText().contains(QStringLiteral("was denied")))
                << qPrintable(args.join(u' ')) << ": " << result.errText().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(out));
    // The simulator reads a dump the same way.
    for (const QString &input : {fifo, zero, folder}) {
        QProcess sim;
        // Port 0 lets the system choose a free port, so a clash of ports cannot be the cause of
        // the failure.
        sim.start(TestEnvironment::binDir() + QStringLiteral("/torvane-drive-sim"),
                  {QStringLiteral("--dump"), input, QStringLiteral("--port"), QStringLiteral("0")});
        // A simulator that opened the FIFO or read the device would not end, and this limit of ten
        // seconds turns that into a failed test.
        ASSERT_TRUE(sim.waitForFinished(10000)) << qPrintable(input);
        EXPECT_NE(sim.exitCode(), 0) << qPrintable(input);
        EXPECT_TRUE(sim.readAllStandardError().contains("not a regular file")) << qPrintable(input);
    }
}

// A file name that is not UTF-8 cannot be told from others once decoded: it is
// refused, and no other file is written in its place.
TEST_F(FileSafetyTest, ANameThatIsNotUtf8IsRefused)
{
    // U+FFFD is what a decoder puts in place of a byte it cannot read. A tool that decoded the bad
    // name and carried on would end up at exactly this file.
    const QString replacement = path(QString(QChar(0xFFFD)) + QStringLiteral(".vmproj"));
    FileBytes::write(replacement, "unrelated");
    // The shell's printf turns \376 into the single byte 0xFE, which never occurs in UTF-8. A
    // QString argument could not carry that byte, hence the shell.
    for (const char *command :
         {"pack \"$(printf '\\376.vmproj')\" a=plant.vmproj", "verify \"$(printf '\\376.vmproj')\""}) {
        QProcess shell;
        shell.setWorkingDirectory(m_dir.path());
        // The argument after the script becomes $0, here the tool. With exec it takes the shell's
        // place, so the exit code read below is the tool's own.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + QString::fromUtf8(command), cliProgram()});
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 2) << command;
        EXPECT_TRUE(shell.readAllStandardError().contains("not valid UTF-8")) << command;
    }
    EXPECT_EQ(FileBytes::read(replacement), QByteArray("unrelated"));
    // The project and the unrelated file: pack has left no third one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}

// The small things a user's terminal shows: an option given twice is named,
// a path keeps its spelling, an entry name keeps to one line, and no debug
// line or Qt warning gets through.
TEST_F(FileSafetyTest, TheToolSaysWhatItMeansAndNothingElse)
{
    // Both values would be valid names, so only the repetition can be at fault; n.vmproj must not
    // appear, as checked further down.
    const CliResult twice = runCli({QStringLiteral("new"), path(QStringLiteral("n.vmproj")), QStringLiteral("--name"),
                                    QStringLiteral("N"), QStringLiteral("--name"), QStringLiteral("M"),
                                    QStringLiteral("--drive"), QStringLiteral("D"), QStringLiteral("--model"),
                                    QStringLiteral("K240"), QStringLiteral("--version"), QStringLiteral("1.6")});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_TRUE(twice.errText().contains(QStringLiteral("--name is given more than once")))
        << twice.errText().toStdString();
    const CliResult exportTwice = runCli({QStringLiteral("export"), m_project, QStringLiteral("--format"),
                                          QStringLiteral("csv"), QStringLiteral("--format"), QStringLiteral("md")});
    EXPECT_EQ(exportTwice.exitCode, 2);
    EXPECT_TRUE(exportTwice.errText().contains(QStringLiteral("--format is given more than once")));
    const CliResult migrateTwice = runCli({QStringLiteral("migrate"), m_project, path(QStringLiteral("m.vmproj")),
                                           QStringLiteral("--drive"), QStringLiteral("Pump"), QStringLiteral("--drive"),
                                           QStringLiteral("Fan")});
    EXPECT_EQ(migrateTwice.exitCode, 2);
    EXPECT_TRUE(migrateTwice.errText().contains(QStringLiteral("--drive is given more than once")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("n.vmproj"))));

    // Closed, standard output would be the first file the tool opens.
    QProcess closed;
    // ">&-" closes descriptor 1, and open hands out the lowest free number. Without a check the
    // project itself could get it, and the listing would be meant for that file; hence the
    // comparison of its bytes below.
    closed.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec \"$0\" list \"$1\" >&-"), cliProgram(), m_project});
    ASSERT_TRUE(closed.waitForFinished(30000));
    EXPECT_EQ(closed.exitCode(), 1);
    EXPECT_TRUE(closed.readAllStandardError().contains("standard output is closed"));
    EXPECT_EQ(FileBytes::read(m_project), m_projectBytes);

    const CliResult missing = runCli({QStringLiteral("verify"), QStringLiteral("nofolder/x.vmproj")});
    // The relative path comes back as it was typed, not made absolute.
    EXPECT_TRUE(missing.errText().startsWith(QStringLiteral("nofolder/x.vmproj was not found.")))
        << missing.errText().toStdString();

    const QString container = path(QStringLiteral("names.vmproj"));
    {
        // Builds the container directly, since the entry names need a line break and a tab in
        // them.
        CWorkspaceFile workspace;
        workspace.SetEntryBytes(QStringLiteral("two\nlines"), "x");
        workspace.SetEntryBytes(QStringLiteral("tab\there"), "y");
        ASSERT_EQ(workspace.Save(container), 1);
    }
    const CliResult list = runCli({QStringLiteral("list"), container});
    EXPECT_EQ(list.exitCode, 0) << list.errText().toStdString();
    // Each control character is shown as an escape, so two entries stay two lines. The 1 is the
    // entry's size in bytes; "tab" comes first although it was set second.
    EXPECT_EQ(list.outText(), QStringLiteral("tab\\there 1\ntwo\\nlines 1\n"));

    // A damaged block makes the reader note a debug line; a report needs a display that is not there.
    QByteArray damaged = m_projectBytes;
    // Exclusive-or with a value other than 0 changes the byte whatever it was, so the damage is
    // certain. The spot is the tenth byte from the end.
    damaged[damaged.size() - 10] = char(damaged[damaged.size() - 10] ^ 0x55);
    const QString bad = FileBytes::write(path(QStringLiteral("bad.vmproj")), damaged);
    const CliResult verify = runCli({QStringLiteral("verify"), bad});
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_FALSE(verify.errText().contains(QStringLiteral("BCC"))) << verify.errText().toStdString();
    // Without a runtime folder Qt would remark on it.
    QProcess report;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test main sets this variable for the whole process, so it has to be taken out of the
    // child's environment for the case to arise.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    report.setProcessEnvironment(environment);
    report.start(cliProgram(), {QStringLiteral("export"), m_project, QStringLiteral("--format"), QStringLiteral("pdf"),
                                QStringLiteral("--output"), path(QStringLiteral("r.pdf"))});
    ASSERT_TRUE(report.waitForFinished(30000));
    EXPECT_EQ(report.exitCode(), 0);
    // Compared with nothing at all, so that a remark from Qt fails the test as much as one from
    // the tool.
    EXPECT_EQ(report.readAllStandardError(), QByteArray());
}

// Killed at any moment, an export leaves OUT either as it was or as the whole
// new report, never a part of it.
TEST_F(FileSafetyTest, AKilledExportLeavesTheOldFileOrTheWholeNewOne)
{
    const QString out = path(QStringLiteral("report.csv"));
    const QByteArray old("old report\n");
    // An undisturbed run gives the whole report to compare with. This holds only while an export
    // of the same project gives the same bytes each time.
    const CliResult clean = runCli(exportTo(out));
    ASSERT_EQ(clean.exitCode, 0) << clean.errText().toStdString();
    const QByteArray complete = FileBytes::read(out);
    int killedBeforeTheEnd = 0;
    for (int run = 0; run < 40; ++run) {
        // Puts the old report back, or a finished run would leave the new one for the next to
        // start from.
        FileBytes::write(out, old);
        QProcess process;
        process.start(cliProgram(), exportTo(out));
        ASSERT_TRUE(process.waitForStarted());
        // Waits up to 60 milliseconds, a different time in each run, so that over 40 runs the kill
        // falls at different stages of the export.
        QThread::usleep(QRandomGenerator::global()->bounded(60000));
        // On Unix this is SIGKILL, which a process cannot catch: the tool gets no chance to tidy
        // up or finish its writing.
        process.kill();
        process.waitForFinished();
        // A process ended by a signal counts as a crash; one that was done before the kill does
        // not.
        if (process.exitStatus() == QProcess::CrashExit)
            ++killedBeforeTheEnd;
        const QByteArray now = FileBytes::read(out);
        EXPECT_TRUE(now == old || now == complete) << "run " << run << ": " << now.size() << " bytes";
    }
    // Only recorded, not checked, because how many runs the kill catches depends on the speed of
    // the machine.
    RecordProperty("killed_before_the_end", killedBeforeTheEnd);
}

// Every read-only command opens a project that another program holds the same
// way, and migrate knows FILE under another name.
TEST_F(FileSafetyTest, ReadOnlyCommandsReadAHeldProjectAlike)
{
    // Held to the end of the test, so migrate below meets the lock too.
    const ReaderLock holder(m_project, true);
    ASSERT_TRUE(holder.locked());
    const QStringList readers[] = {
        {QStringLiteral("tree"), m_project},
        {QStringLiteral("textconv"), m_project},
        {QStringLiteral("diff"), m_project, m_project},
        {QStringLiteral("export"), m_project, QStringLiteral("--format"), QStringLiteral("md")},
    };
    for (const QStringList &args : readers) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 0) << qPrintable(args.first()) << ": " << result.errText().toStdString();
    }
    const QString hard = path(QStringLiteral("hard.vmproj"));
    // The second name is a hard link, so only the file's identity shows that OUT and FILE are one.
    ASSERT_EQ(::link(QFile::encodeName(m_project).constData(), QFile::encodeName(hard).constData()), 0);
    const CliResult migrate = runCli({QStringLiteral("migrate"), m_project, hard, QStringLiteral("--drive"),
                                      QStringLiteral("Pump"), QStringLiteral("--to"), QStringLiteral("1.5")});
    // Migrate treats this as a wrong command line, whereas export refuses the same kind of output
    // with 1.
    EXPECT_EQ(migrate.exitCode, 2);
    EXPECT_TRUE(migrate.errText().contains(QStringLiteral("OUT must not be FILE"))) << migrate.errText().toStdString();
    EXPECT_EQ(FileBytes::read(m_project), m_projectBytes);
}
