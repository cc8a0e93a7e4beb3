/*
 * Runs the command line tool on project files in a temporary folder and checks its exit code, both
 * output streams and the files left behind. The fixture's pack() makes the usual input with the
 * tool itself, which list, extract and verify then read back; CWorkspaceFile serves as the
 * in-process reference for the file's bytes and for valid entry names. Exit code 0 is success, 1 a
 * file or entry that cannot be used, 2 malformed arguments. Listings of the folder before and
 * after a run show whether a command left temporaries.
 */
#include "framework/Exceptions.h"
#include "pellux/Utils.h"
#include "project/WorkspaceFile.h"
#include "resource.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/PrivateTempFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// GoogleTest builds a fresh fixture for each test, and QTemporaryDir deletes its folder on
// destruction. Tests can therefore reuse names such as out.vmproj without seeing each other's
// files.
class ContainerCommandTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        return FileBytes::write(m_dir.filePath(name), bytes);
    }

    static QByteArray read(const QString &path) { return FileBytes::read(path); }

    // Hidden files are included because a leftover temporary may start with a dot; folders are not
    // listed. Sorting by name lets two listings be compared with ==.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A project file with the entries "contents" and "data", packed by the tool.
    QString pack()
    {
        const QString out = m_dir.filePath(QStringLiteral("p.vmproj"));
        // The order of these arguments fixes the order of the entries, and the list test relies on
        // contents coming before data.
        const CliResult result = runCli({QStringLiteral("pack"), out,
                                         QStringLiteral("contents=") + write(QStringLiteral("tree.xml"), m_xml),
                                         QStringLiteral("data=") + write(QStringLiteral("data.bin"), m_data)});
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a QString. After a failed pack the caller still goes on with the
        // path.
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        return out;
    }

    QTemporaryDir m_dir;
    // One line ends in CR LF and the other in a bare LF, so any newline translation on the way in
    // or out would show. The text is 34 bytes long.
    const QByteArray m_xml = "<?xml version=\"1.0\"?>\r\n<Project/>\n";
    // The length is explicit because the first byte is NUL, where a length taken from the C string
    // would stop at 0. The byte 0xFF is invalid in UTF-8, so treating the entry as text would show
    // as well.
    const QByteArray m_data = QByteArray("\0\1\2\r\n\x1A\xFF", 7);
};

TEST_F(ContainerCommandTest, PackWritesWhatSaveWritesAndKeepsTheInputs)
{
    const QString packed = pack();
    // The exact list proves two things at once: both sources survived packing, and p.vmproj is the
    // only new file.
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("data.bin"), QStringLiteral("p.vmproj"), QStringLiteral("tree.xml")}));
    EXPECT_EQ(read(m_dir.filePath(QStringLiteral("tree.xml"))), m_xml);

    // The container deletes what it is given, so hand it copies.
    const QString saved = m_dir.filePath(QStringLiteral("saved.vmproj"));
    {
        // The block destroys the container before its file is read back. Entries are set in the
        // order of pack()'s arguments, since the whole files are compared.
        CWorkspaceFile workspace;
        workspace.SetEntry(QStringLiteral("contents"), write(QStringLiteral("copy1"), m_xml));
        workspace.SetEntry(QStringLiteral("data"), write(QStringLiteral("copy2"), m_data));
        workspace.Save(saved);
    }
    // The sources were called copy1 and copy2 here but tree.xml and data.bin in pack(), so equal
    // bytes also show that source names do not end up in the project file.
    EXPECT_EQ(read(packed), read(saved));
}

TEST_F(ContainerCommandTest, ListPrintsNameAndSizeInOrderAndLeavesNothingBehind)
{
    const QString packed = pack();
    // Taken after pack(), so that the last check sees only what list itself adds or removes.
    const QStringList before = files();
    const CliResult result = runCli({QStringLiteral("list"), packed});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.out, "contents " + QByteArray::number(m_xml.size()) + "\ndata 7\n");
    EXPECT_EQ(files(), before);
}

TEST_F(ContainerCommandTest, ExtractWritesTheBytesUnchanged)
{
    const QString packed = pack();
    const QStringList before = files();
    const struct
    {
        const char *entry;
        QByteArray expected;
    } cases[] = {{"contents", m_xml}, {"data", m_data}};
    for (const auto &c : cases) {
        const CliResult result = runCli({QStringLiteral("extract"), packed, QString::fromLatin1(c.entry)});
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        // The whole of stdout is compared, so even an added newline would fail: data has to come
        // out as exactly 7 bytes.
        EXPECT_EQ(result.out, c.expected) << c.entry;
    }
    // This name differs from an existing entry only in the case of its first letter, which pins
    // down case-sensitive matching. stdout must stay empty, or a caller who redirects it would
    // take a message for the entry's content.
    const CliResult missing = runCli({QStringLiteral("extract"), packed, QStringLiteral("Contents")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("has no entry 'Contents'")) << missing.err.constData();
    EXPECT_EQ(files(), before);
}

TEST_F(ContainerCommandTest, VerifySaysOkOrWhy)
{
    // flipped and newer are copies of this file with one byte changed, so a different verdict can
    // come only from that byte.
    const QByteArray good = read(pack());
    QByteArray flipped = good;
    // XOR with 4 inverts one bit and so changes the byte whatever it held; a fixed value might
    // happen to be there already.
    flipped[60] = char(flipped[60] ^ 4);
    QByteArray newer = good;
    newer[48] = 2; // version 0x20000
    const struct
    {
        const char *what;
        QByteArray file;
        int exitCode;
        // Expected texts come from string resources and exception classes, so rewording a message
        // needs no change here. For the good file the text is empty, and since every byte array
        // contains the empty one, the stderr check then passes in any case.
        QString text;
    } cases[] = {
        {"good", good, 0, {}},
        {"flipped bit", flipped, 1, Utils::LoadStringW(IDS_WORKSPACE_BODY_DAMAGED)},
        {"newer version", newer, 1, Utils::LoadStringW(IDS_WORKSPACE_VERSION_NEWER)},
        {"not a project", "PK\3\4", 1, Utils::LoadStringW(IDS_WORKSPACE_NOT_WORKSPACE)},
        {"cut in the header", good.left(20), 1,
         CArchiveException(CArchiveException::endOfFile, m_dir.filePath(QStringLiteral("v.vmproj"))).GetErrorMessage()},
    };
    for (const auto &c : cases) {
        // Each case overwrites the same v.vmproj, because the end-of-file message in the table was
        // built with that path.
        const QString path = write(QStringLiteral("v.vmproj"), c.file);
        const CliResult result = runCli({QStringLiteral("verify"), path});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.out, c.exitCode ? QByteArray() : QByteArray("OK\n")) << c.what;
        EXPECT_TRUE(result.err.contains(c.text.toUtf8())) << c.what << ": " << result.err.constData();
    }
    const QString missing = m_dir.filePath(QStringLiteral("missing.vmproj"));
    const CliResult result = runCli({QStringLiteral("verify"), missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.err.contains(CFileException(CFileException::fileNotFound, ENOENT, missing).GetErrorMessage().toUtf8()))
        << result.err.constData();
    // One check after all six runs is enough, since a temporary left by any of them would still be
    // in the folder.
    EXPECT_FALSE(files().join(u' ').contains(QStringLiteral(".~tmpx")));
}

TEST_F(ContainerCommandTest, BadArgumentsAreRefusedBeforeAnythingIsWritten)
{
    // The test itself does not create this file, so its mere existence after a run shows that pack
    // began to write.
    const QString out = m_dir.filePath(QStringLiteral("out.vmproj"));
    const QString input = write(QStringLiteral("in.xml"), "<x/>");
    const struct
    {
        QStringList args;
        // The fourth list lacks an equals sign and the fifth has the name ../up, both faults of
        // form. In the last one the arguments are well formed and a is readable, but b is missing:
        // failing at the second source must not leave a project that holds only the first.
        int exitCode;
    } cases[] = {
        {{QStringLiteral("list")}, 2},
        {{QStringLiteral("extract"), out}, 2},
        {{QStringLiteral("pack"), out}, 2},
        {{QStringLiteral("pack"), out, input}, 2},
        {{QStringLiteral("pack"), out, QStringLiteral("../up=") + input}, 2},
        {{QStringLiteral("pack"), out, QStringLiteral("a=") + input,
          QStringLiteral("b=") + m_dir.filePath(QStringLiteral("none"))},
         1},
    };
    for (const auto &c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(u' ').toStdString();
    }
    // A refused pack must leave its sources alone too, even one that it may already have read in
    // the last case.
    EXPECT_EQ(read(input), "<x/>");
}
TEST_F(ContainerCommandTest, PackReadsSourcesToTheirEndWhateverSizeTheyReport)
{
    const QString out = m_dir.filePath(QStringLiteral("piped.vmproj"));
    // The second argument of runCli supplies m_xml as standard input, which pack reaches through
    // the path /dev/stdin.
    const CliResult packed = runCli({QStringLiteral("pack"), out, QStringLiteral("contents=/dev/stdin"),
                                     QStringLiteral("status=/proc/self/status")},
                                    {m_xml, {}});
    // ASSERT, because both extractions below depend on this file.
    ASSERT_EQ(packed.exitCode, 0) << packed.err.constData();
    const CliResult contents = runCli({QStringLiteral("extract"), out, QStringLiteral("contents")});
    EXPECT_EQ(contents.out, m_xml);
    // A file of /proc reports a size of 0 but has lines.
    const CliResult status = runCli({QStringLiteral("extract"), out, QStringLiteral("status")});
    // /proc/self is the pack process itself, so the text varies from run to run and only its first
    // field name can be checked.
    EXPECT_TRUE(status.out.startsWith("Name:")) << status.out.constData();
}

// A FIFO without a writer or a device without an end would keep pack
// waiting or reading for ever; they are refused at once, and nothing is left.
TEST_F(ContainerCommandTest, PackRefusesSourcesThatMightNeverEnd)
{
    // Has to exist before the first run, as its entries are checked after each one for files that
    // pack left there.
    const PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = m_dir.filePath(QStringLiteral("out.vmproj"));
    // An ordinary open of the FIFO for reading would block until a writer came, and the test would
    // hang. The third source is a plain folder, which cannot be read as a file.
    for (const QString &source : {fifo, QStringLiteral("/dev/zero"), m_dir.path()}) {
        const CliResult result = runCli({QStringLiteral("pack"), out, QStringLiteral("a=") + source});
        EXPECT_EQ(result.exitCode, 1) << source.toStdString();
        EXPECT_TRUE(result.errText().contains(source)) << result.err.constData();
        EXPECT_FALSE(QFile::exists(out)) << source.toStdString();
        EXPECT_EQ(temp.entries(), QStringList()) << source.toStdString();
    }
}

// Pack takes exactly the entry names that opening takes, so that everything
// it writes can be listed, verified and extracted.
TEST_F(ContainerCommandTest, PackTakesTheNamesThatOpeningTakes)
{
    const QString input = write(QStringLiteral("in.bin"), m_data);
    const QString out = m_dir.filePath(QStringLiteral("names.vmproj"));
    // The list does not say which names are valid: IsPlainEntryName decides, and pack has to agree
    // with it. The empty name gives an argument that starts with the equals sign. No name contains
    // one, which would make the border between name and path ambiguous.
    const QString names[] = {
        QString(250, u'n'),        QStringLiteral("\uFFFD"), QStringLiteral("한 글.~tmpx"),
        QStringLiteral(".hidden"), QStringLiteral(".."),     QStringLiteral("a:b"),
        QStringLiteral("a\\b"),    QStringLiteral("a/b"),    QString(),
    };
    for (const QString &name : names) {
        // Otherwise a project left by the previous name could satisfy the checks after a pack that
        // wrote nothing.
        QFile::remove(out);
        const CliResult packed = runCli({QStringLiteral("pack"), out, name + u'=' + input});
        const bool plain = CWorkspaceFile::IsPlainEntryName(name);
        EXPECT_EQ(packed.exitCode, plain ? 0 : 2) << name.toStdString() << ": " << packed.err.constData();
        if (!plain)
            continue;
        EXPECT_EQ(runCli({QStringLiteral("verify"), out}).exitCode, 0) << name.toStdString();
        const CliResult listed = runCli({QStringLiteral("list"), out});
        // A name may contain a space, so the size is what follows the last one, as in "한 글.~tmpx
        // 7".
        EXPECT_EQ(listed.outText(), name + QStringLiteral(" 7\n"));
        EXPECT_EQ(runCli({QStringLiteral("extract"), out, name}).out, m_data) << name.toStdString();
    }
}

// Readers and writers of projects in one folder, all at once, each get their
// own bytes.
TEST_F(ContainerCommandTest, ProcessesWorkingInOneFolderAtOnceKeepToTheirOwnFiles)
{
    const QString first = pack();
    const QString second = m_dir.filePath(QStringLiteral("q.vmproj"));
    const QByteArray other = "<other/>";
    ASSERT_EQ(runCli(
                  {QStringLiteral("pack"), second, QStringLiteral("contents=") + write(QStringLiteral("q.xml"), other)})
                  .exitCode,
              0);
    struct Run
    {
        // QProcess can be neither copied nor moved, so a pointer is needed for the vector to grow.
        // Destroying a QProcess kills a process that still runs, which cleans up if the wait below
        // fails.
        std::unique_ptr<QProcess> process;
        QString packed;      // the file a writer packs, or empty for a reader
        QByteArray expected; // what the reader prints or the writer packs
    };
    for (int round = 0; round < 5; ++round) {
        std::vector<Run> runs;
        // Each pass starts one reader and one writer, so a round has 8 processes. Even passes read
        // p.vmproj and odd ones q.vmproj; the writers' targets w0 to w3 already exist from the
        // second round on and are replaced.
        for (int i = 0; i < 4; ++i) {
            const bool even = i % 2 == 0;
            runs.push_back({std::make_unique<QProcess>(), {}, even ? m_xml : other});
            runs.back().process->start(cliProgram(),
                                       {QStringLiteral("extract"), even ? first : second, QStringLiteral("contents")});
            // The number ties the content to round and writer: round 2 with i = 3 gives "23" and
            // 4096 times d, 4098 bytes. A file left from the round before cannot pass for the new
            // one.
            const QByteArray bytes = QByteArray::number(round * 10 + i) + QByteArray(4096, char('a' + i));
            const QString packed = m_dir.filePath(QStringLiteral("w%1.vmproj").arg(i));
            runs.push_back({std::make_unique<QProcess>(), packed, bytes});
            runs.back().process->start(cliProgram(),
                                       {QStringLiteral("pack"), packed, QStringLiteral("contents=/dev/stdin")});
            runs.back().process->write(bytes);
            // The channel closes once the queued bytes are sent. Without this call pack would keep
            // waiting for the end of its input.
            runs.back().process->closeWriteChannel();
        }
        // Waiting starts only after all processes of the round are launched; a wait in the loop
        // above would run them one after another.
        for (Run &run : runs) {
            ASSERT_TRUE(run.process->waitForFinished(30000));
            EXPECT_EQ(run.process->exitCode(), 0) << run.process->readAllStandardError().constData();
            if (run.packed.isEmpty())
                EXPECT_EQ(run.process->readAllStandardOutput(), run.expected) << round;
            else
                EXPECT_EQ(runCli({QStringLiteral("extract"), run.packed, QStringLiteral("contents")}).out,
                          run.expected);
        }
    }
    EXPECT_FALSE(files().join(u' ').contains(QStringLiteral(".~"))) << files().join(u' ').toStdString();
}
} // namespace
