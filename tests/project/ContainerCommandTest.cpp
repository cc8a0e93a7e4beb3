#include "framework/Exceptions.h"
#include "pellux/Utils.h"
#include "project/WorkspaceFile.h"
#include "resource.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

namespace {
class ContainerCommandTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A project file with the entries "contents" and "data", packed by the tool.
    QString pack()
    {
        const QString out = m_dir.filePath(QStringLiteral("p.vmproj"));
        const CliResult result = runCli({QStringLiteral("pack"), out,
                                         QStringLiteral("contents=") + write(QStringLiteral("tree.xml"), m_xml),
                                         QStringLiteral("data=") + write(QStringLiteral("data.bin"), m_data)});
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        return out;
    }

    QTemporaryDir m_dir;
    const QByteArray m_xml = "<?xml version=\"1.0\"?>\r\n<Project/>\n";
    const QByteArray m_data = QByteArray("\0\1\2\r\n\x1A\xFF", 7);
};

TEST_F(ContainerCommandTest, PackWritesWhatSaveWritesAndKeepsTheInputs)
{
    const QString packed = pack();
    EXPECT_EQ(files(), (QStringList{QStringLiteral("data.bin"), QStringLiteral("p.vmproj"), QStringLiteral("tree.xml")}));
    EXPECT_EQ(read(m_dir.filePath(QStringLiteral("tree.xml"))), m_xml);

    // The container deletes what it is given, so hand it copies.
    const QString saved = m_dir.filePath(QStringLiteral("saved.vmproj"));
    {
        CWorkspaceFile workspace;
        workspace.SetEntry(QStringLiteral("contents"), write(QStringLiteral("copy1"), m_xml));
        workspace.SetEntry(QStringLiteral("data"), write(QStringLiteral("copy2"), m_data));
        workspace.Save(saved);
    }
    EXPECT_EQ(read(packed), read(saved));
}

TEST_F(ContainerCommandTest, ListPrintsNameAndSizeInOrderAndLeavesNothingBehind)
{
    const QString packed = pack();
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
        EXPECT_EQ(result.out, c.expected) << c.entry;
    }
    const CliResult missing = runCli({QStringLiteral("extract"), packed, QStringLiteral("Contents")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("has no entry 'Contents'")) << missing.err.constData();
    EXPECT_EQ(files(), before);
}

TEST_F(ContainerCommandTest, VerifySaysOkOrWhy)
{
    const QByteArray good = read(pack());
    QByteArray flipped = good;
    flipped[60] = char(flipped[60] ^ 4);
    QByteArray newer = good;
    newer[48] = 2; // version 0x20000
    const struct
    {
        const char *what;
        QByteArray file;
        int exitCode;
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
        const QString path = write(QStringLiteral("v.vmproj"), c.file);
        const CliResult result = runCli({QStringLiteral("verify"), path});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.out, c.exitCode ? QByteArray() : QByteArray("OK\n")) << c.what;
        EXPECT_TRUE(result.err.contains(c.text.toUtf8())) << c.what << ": " << result.err.constData();
    }
    const QString missing = m_dir.filePath(QStringLiteral("missing.vmproj"));
    const CliResult result = runCli({QStringLiteral("verify"), missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(CFileException(CFileException::fileNotFound, ENOENT, missing).GetErrorMessage().toUtf8()))
        << result.err.constData();
    EXPECT_FALSE(files().join(u' ').contains(QStringLiteral(".~tmpx")));
}

TEST_F(ContainerCommandTest, BadArgumentsAreRefusedBeforeAnythingIsWritten)
{
    const QString out = m_dir.filePath(QStringLiteral("out.vmproj"));
    const QString input = write(QStringLiteral("in.xml"), "<x/>");
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("list")}, 2},
        {{QStringLiteral("extract"), out}, 2},
        {{QStringLiteral("pack"), out}, 2},
        {{QStringLiteral("pack"), out, input}, 2},
        {{QStringLiteral("pack"), out, QStringLiteral("../up=") + input}, 2},
        {{QStringLiteral("pack"), out, QStringLiteral("a=") + input, QStringLiteral("b=") + m_dir.filePath(QStringLiteral("none"))}, 1},
    };
    for (const auto &c : cases) {
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(u' ').toStdString();
    }
    EXPECT_EQ(read(input), "<x/>");
}
} // namespace
