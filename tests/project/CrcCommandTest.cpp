/*
 * Runs the tool's crc command on small, large, missing and surplus files and checks the printed
 * digits, the error text and the exit code. Expected values are fixed strings for small inputs and
 * Crc32::compute for a large one, so the command's reading and formatting are tested separately
 * from the algorithm.
 */
#include "project/Crc32.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class CrcCommandTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile destructor flushes and closes the file on return, so the tool finds the
        // complete content.
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(CrcCommandTest, PrintsEightUpperCaseDigits)
{
    const struct
    {
        QByteArray content;
        // The empty file has CRC 0 and shows that leading zeros are printed.
        QByteArray expected;
    } cases[] = {{"123456789", "A9CC8179\n"}, {"abc", "5D8F8B4D\n"}, {"", "00000000\n"}};
    for (const auto &c : cases) {
        const CliResult result = runCli({QStringLiteral("crc"), write(QStringLiteral("small.bin"), c.content)});
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(result.out, c.expected);
    }
}

// Larger than one read chunk, with a length that is not a whole number of chunks.
TEST_F(CrcCommandTest, ReadsLargeFilesInChunks)
{
    // 3145733 bytes, all set by the loop below. The term i >> 11 moves the repeating pattern on by
    // one every 2048 bytes: byte 0 is 0 and byte 2048 is 1.
    QByteArray content((3 << 20) + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + (i >> 11));
    const quint32 crc = Crc32::compute(content.constData(), std::size_t(content.size()));
    const CliResult result = runCli({QStringLiteral("crc"), write(QStringLiteral("large.bin"), content)});
    EXPECT_EQ(result.exitCode, 0);
    // arg() pads to 8 digits with zeros but writes lower-case hex, hence toUpper().
    EXPECT_EQ(result.out, QStringLiteral("%1\n").arg(crc, 8, 16, QLatin1Char('0')).toUpper().toLatin1());
}

TEST_F(CrcCommandTest, UnreadableFileFails)
{
    // The second path is a folder: it exists but has no bytes to read.
    for (const QString &path : {m_dir.filePath(QStringLiteral("missing.bin")), m_dir.path()}) {
        const CliResult result = runCli({QStringLiteral("crc"), path});
        EXPECT_EQ(result.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains("cannot read")) << result.err.constData();
    }
}

TEST_F(CrcCommandTest, WrongArgumentsAreAUsageError)
{
    // The file is real, so only the number of arguments can be at fault.
    const QString file = write(QStringLiteral("a.bin"), "a");
    for (const QStringList &args :
         {QStringList{QStringLiteral("crc")}, QStringList{QStringLiteral("crc"), file, file}}) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains("Usage: torvane-cli crc FILE")) << result.err.constData();
    }
}
} // namespace
