/*
 * Checks the container file that CWorkspaceFile reads and writes: its byte layout, the outcome for
 * damaged or cut files, and the life of local files. Helpers build containers by hand as a header
 * and a framed, padded body with a CRC; expectOpen writes them to m_path and compares Open, Check
 * and OpenInMemory. Format errors give result 0 and a kind from GetError, a header or body that
 * ends early raises CArchiveException, and file trouble raises CFileException. Extracted files lie
 * in a scratch folder that goes with the object.
 */
#include "project/WorkspaceFile.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/Utils.h"
#include "project/Crc32.h"
#include "project/FileIo.h"
#include "project/SharedFile.h"
#include "resource.h"
#include "support/FileBytes.h"
#include "support/PrivateTempFolder.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Contents = std::map<QString, QByteArray>;

// Container bytes built by hand, independent of the archive class.
QByteArray dword(quint32 value)
{
    // The conversion fills all four bytes, so the buffer need not be cleared. 0x10000 becomes 00
    // 00 01 00.
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian(value, out.data());
    return out;
}

// Two bytes for each UTF-16 unit, low byte first, without length or terminator: "Z" gives 5A 00.
// Units are copied as they are, so a lone surrogate survives, which one of the open cases needs.
QByteArray utf16(const QString &text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data());
    return out;
}

// Short texts only: a one-byte length.
QByteArray wide(const QString &text)
{
    // The marker FF FE FF announces UTF-16 text, and the count is in units, not bytes: "contents"
    // gives FF FE FF 08 and then 16 bytes. The longest text passed here has 250 units.
    return QByteArray("\xFF\xFE\xFF", 3) + char(text.size()) + utf16(text);
}

QByteArray narrow(const QByteArray &text)
{
    // The 8-bit form has no marker, just the count and the bytes.
    return char(text.size()) + text;
}

// With the default text the header takes 2 + 4 + 40 + 4 = 50 bytes, the offset at which many tests
// expect the block to begin. The parameters let a test spoil the version or the text alone.
QByteArray header(quint32 version = 0x10000, const QByteArray &text = wide(QStringLiteral("DRIVE WORKSPACE FILE")))
{
    return QByteArray("\x4D\x56", 2) + text + dword(version);
}

// Takes the payload by value because it pads its own copy.
QByteArray block(QByteArray payload)
{
    // The outer remainder turns a padding of four into none: 8 bytes get 0 zeros, 9 bytes get 3.
    payload.append(QByteArray((4 - payload.size() % 4) % 4, '\0'));
    // Length and CRC both cover the padded payload. Marks, length and CRC add 16 bytes, so an
    // 8-byte body makes a block of 24.
    return QByteArray("HEAD") + dword(payload.size()) + payload
           + dword(Crc32::compute(payload.constData(), static_cast<std::size_t>(payload.size()))) + QByteArray("FOOT");
}

// The name arrives already encoded, so that a test can choose wide or narrow text for it.
QByteArray entry(const QByteArray &name, quint32 type, const QByteArray &content)
{
    return name + dword(type) + dword(content.size()) + content;
}

QByteArray body(const QList<QByteArray> &entries)
{
    // An empty reserved text, the number of entries, then the entries without separators. Without
    // entries this is 4 + 4 = 8 bytes.
    return wide({}) + dword(entries.size()) + entries.join();
}

QByteArray container(const QList<QByteArray> &entries)
{
    return header() + block(body(entries));
}

// While it lives, writes beyond the limit fail part of the way through (EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // code under test can handle.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // The soft limit alone is lowered; the hard limit stays, so that the destructor may raise
        // the soft one again without privileges.
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so that no write meets the low limit
        // while the signal can end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

// Keeps the container below m_root and the scratch files below m_temp, so that a file written to
// the wrong place shows up in files() or in m_temp.entries().
class WorkspaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_temp.isValid());
        m_folder = m_root.filePath(QStringLiteral("project"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_path = m_folder + QStringLiteral("/p.vmproj");
    }

    static QString write(const QString &path, const QByteArray &bytes) { return FileBytes::write(path, bytes); }

    QString local(const QString &name, const QByteArray &bytes) { return write(m_folder + u'/' + name, bytes); }

    static QByteArray read(const QString &path) { return FileBytes::read(path); }

    // Every file below the temporary root, relative to it.
    QStringList files() const
    {
        QStringList out;
        // Hidden and System make files with dot names and FIFOs count as well; a listing without
        // them could miss a leftover.
        QDirIterator it(m_root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(m_root.path()).relativeFilePath(it.next());
        // The iterator gives no fixed order, and the tests compare whole lists.
        out.sort();
        return out;
    }

    // The one scratch folder that the temporary location holds, or empty.
    QString scratchFolder() const
    {
        const QStringList folders = QDir(m_temp.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        // More than one folder gives an empty string too, so the assertions of the callers also
        // catch a second scratch folder.
        return folders.size() == 1 ? m_temp.path() + u'/' + folders.first() : QString();
    }

    // A local file of the private scratch folder: mode 0700, in the
    // temporary location, apart from the container.
    void expectScratchFile(const char *what, const QString &path) const
    {
        const QString folder = scratchFolder();
        ASSERT_FALSE(folder.isEmpty()) << what;
        EXPECT_EQ(QFileInfo(path).path(), folder) << what;
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0) << what;
        // The mask keeps the set-user, set-group and sticky bits in the comparison, so none of
        // these may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << what;
    }

    // What one way of reading a container gave: its result and kind, or the
    // cause of the exception it raised, and the entries it found.
    struct Reading
    {
        // Stays -1 when the reading ends with an exception, as does kind, so two readings that
        // both raised one still compare equal.
        int result = -1;
        int kind = -1;
        int archiveCause = CArchiveException::none;
        Contents entries;
        std::map<QString, qint64> sizes;
    };

    // Runs one way of reading and turns an archive exception into data that can be compared. Other
    // exceptions pass through and fail the test. The function fills r by reference, so what it
    // stored before an exception is kept.
    template<typename Read> static Reading reading(Read &&read)
    {
        Reading r;
        try {
            // The result is assigned after read returns; on an exception it keeps its -1.
            r.result = read(r);
        } catch (const CArchiveException &e) {
            r.archiveCause = e.m_cause;
        }
        return r;
    }

    // Reading in memory and checking give what extracting gives, and neither
    // writes a local file.
    void expectSameReadings(const char *what)
    {
        const Reading extracted = reading([&](Reading &r) {
            CWorkspaceFile workspace;
            const int result = workspace.Open(m_path, 0);
            r.kind = workspace.GetError();
            // The extracted files must be read while workspace lives, since its destructor removes
            // them.
            for (const auto &[name, path] : workspace.GetEntries())
                r.entries[name] = read(path);
            return result;
        });
        std::map<QString, qint64> extractedSizes;
        for (const auto &[name, content] : extracted.entries)
            extractedSizes[name] = content.size();
        // Check reports names and sizes without contents, so its result is later held against the
        // sizes of the extracted bytes.
        const Reading checked = reading([&](Reading &r) {
            CWorkspaceFile workspace;
            const int result = workspace.Check(m_path, 0, r.sizes);
            r.kind = workspace.GetError();
            return result;
        });
        const Reading inMemory = reading([&](Reading &r) {
            CWorkspaceFile workspace;
            const int result = workspace.OpenInMemory(m_path, 0);
            r.kind = workspace.GetError();
            // Takes the names from the check. A name that the check missed would leave a gap here
            // and show in the comparison with the extracted entries.
            for (const auto &[name, size] : checked.sizes) {
                EXPECT_TRUE(workspace.HasEntryBytes(name)) << what;
                r.entries[name] = workspace.TakeEntryBytes(name);
                // Taking an entry hands over its bytes and removes them from the object.
                EXPECT_FALSE(workspace.HasEntryBytes(name)) << what;
            }
            // Looked at while the object still lives: a scratch file that the destructor would
            // clear away must not exist even for a moment like this one.
            EXPECT_EQ(m_temp.entries(), QStringList()) << what;
            return result;
        });
        for (const Reading *other : {&checked, &inMemory}) {
            EXPECT_EQ(other->result, extracted.result) << what;
            EXPECT_EQ(other->kind, extracted.kind) << what;
            // Both must fail for the same cause, or both without an exception.
            EXPECT_EQ(other->archiveCause, extracted.archiveCause) << what;
        }
        // An exception leaves what was extracted before it; a check keeps nothing then.
        if (extracted.archiveCause == CArchiveException::none) {
            EXPECT_EQ(checked.sizes, extractedSizes) << what;
            EXPECT_EQ(inMemory.entries, extracted.entries) << what;
        }
        EXPECT_EQ(m_temp.entries(), QStringList()) << what;
    }

    // Opens bytes as a container; checks the result, the kind, the extracted
    // entries and that nothing was written beside the container; then that
    // the entries and their folder are gone.
    void expectOpen(const char *what, const QByteArray &bytes, int result, int kind, const Contents &expected)
    {
        // The file is written once and then read four times: three times for the comparison and
        // once more for the details below.
        write(m_path, bytes);
        expectSameReadings(what);
        {
            // The inner scope ends the object before the last check, which expects the scratch
            // folder to be gone.
            CWorkspaceFile workspace;
            EXPECT_EQ(workspace.Open(m_path, 0), result) << what;
            EXPECT_EQ(workspace.GetError(), kind) << what;
            QStringList names;
            for (const auto &[name, path] : workspace.GetEntries())
                names << name;
            QStringList expectedNames;
            for (const auto &[name, content] : expected) {
                expectedNames << name;
                const QString path = workspace.GetEntry(name);
                expectScratchFile(what, path);
                EXPECT_EQ(read(path), content) << what << ' ' << name.toStdString();
            }
            // Both lists come from tables sorted by name, so one comparison finds missing,
            // additional and misplaced entries.
            EXPECT_EQ(names, expectedNames) << what;
            EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")}) << what;
        }
        EXPECT_EQ(m_temp.entries(), QStringList()) << what;
    }

    QTemporaryDir m_root;
    PrivateTempFolder m_temp;
    QString m_folder;
    QString m_path;
};

TEST_F(WorkspaceFileTest, SingleContentsRowHasTheExactLayout)
{
    const QByteArray xml("<root/>\n");
    {
        CWorkspaceFile workspace;
        // The object takes over the local file: it is read at Save and removed when the object
        // goes.
        workspace.SetEntry(QStringLiteral("contents"), local(QStringLiteral("tree.xml"), xml));
        EXPECT_EQ(workspace.Save(m_path), 1);
    }
    // Written out in bytes instead of taken from header(), so this test also holds the helper to
    // the layout: 6 + 40 + 4 = 50.
    QByteArray expected = QByteArray("\x4D\x56\xFF\xFE\xFF\x14", 6) + utf16(QStringLiteral("DRIVE WORKSPACE FILE"))
                          + QByteArray("\x00\x00\x01\x00", 4);
    ASSERT_EQ(expected.size(), 50);
    // Reserved text, count 1, the name, type 0, size 8 and the content: 4 + 4 + 20 + 4 + 4 + 8 =
    // 44 bytes, a multiple of four, so the block adds no padding.
    const QByteArray payload = QByteArray("\xFF\xFE\xFF\x00", 4) + dword(1) + QByteArray("\xFF\xFE\xFF\x08", 4)
                               + utf16(QStringLiteral("contents")) + dword(0) + dword(xml.size()) + xml;
    expected += block(payload);
    EXPECT_EQ(read(m_path), expected);
    // The local file that was handed in goes with the container object.
    EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")});
}

TEST_F(WorkspaceFileTest, EmptyTableGivesAnEightByteBodyInATwentyFourByteBlock)
{
    CWorkspaceFile workspace;
    EXPECT_EQ(workspace.Save(m_path), 1);
    const QByteArray saved = read(m_path);
    // 50 bytes of header, then 16 bytes of framing around the 8-byte body.
    ASSERT_EQ(saved.size(), 50 + 24);
    EXPECT_EQ(saved.mid(50), block(QByteArray("\xFF\xFE\xFF\x00\x00\x00\x00\x00", 8)));
}

TEST_F(WorkspaceFileTest, SavedEntriesOpenAgainInNameOrder)
{
    // More than 65535 bytes, so a size kept in 16 bits would not do.
    QByteArray big(70000, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    // The rows cover an empty content, zero bytes, a blank and Korean letters in names, and a name
    // of 240 characters.
    const Contents contents = {
        {QStringLiteral("contents"), QByteArray("<x/>")},
        {QStringLiteral("Z"), QByteArray("\0\1\2", 3)},
        {QStringLiteral("a b"), QByteArray()},
        {QStringLiteral("한글"), big},
        {QString(240, u'n'), QByteArray("long name")},
    };
    {
        CWorkspaceFile workspace;
        int i = 0;
        for (const auto &[name, content] : contents)
            workspace.SetEntry(name, local(QStringLiteral("in%1").arg(i++), content));
        EXPECT_EQ(workspace.Save(m_path), 1);
    }
    const QByteArray saved = read(m_path);
    // Written in table order: ordinal, so upper case first.
    EXPECT_LT(saved.indexOf(utf16(QStringLiteral("Z"))), saved.indexOf(utf16(QStringLiteral("a b"))));
    // "Z" is 0x5A, "a" is 0x61 and "c" is 0x63, which gives the order Z, a b, contents.
    EXPECT_LT(saved.indexOf(utf16(QStringLiteral("a b"))), saved.indexOf(utf16(QStringLiteral("contents"))));
    expectOpen("round trip", saved, 1, 0, contents);
}

TEST_F(WorkspaceFileTest, BytesGivenAsEntriesAreSavedAndTheirFilesGoWithTheObject)
{
    {
        CWorkspaceFile workspace;
        workspace.SetEntryData(QStringLiteral("contents"), "<first/>");
        workspace.SetEntryData(QStringLiteral("contents"), "<second/>");
        workspace.SetEntryData(QStringLiteral("data"), QByteArray("\0\1", 2));
        // The bytes already lie in a scratch file before anything is saved.
        const QString contents = workspace.GetEntry(QStringLiteral("contents"));
        expectScratchFile("contents", contents);
        EXPECT_EQ(read(contents), "<second/>");
        // The second write of a name reuses its file.
        EXPECT_EQ(QDir(scratchFolder()).entryList(QDir::Files).size(), 2);
        EXPECT_EQ(workspace.Save(m_path), 1);
    }
    EXPECT_EQ(m_temp.entries(), QStringList());
    // The reopened container holds the second content of the name that was set twice.
    expectOpen("saved from bytes", read(m_path), 1, 0,
               {{QStringLiteral("contents"), "<second/>"}, {QStringLiteral("data"), QByteArray("\0\1", 2)}});
}

TEST_F(WorkspaceFileTest, OpenResultsForHeadersVersionsBlocksAndEntries)
{
    const QByteArray contents = entry(wide(QStringLiteral("contents")), 0, "<x/>");
    const QByteArray good = block(body({contents}));
    // The same header in 8-bit text: 2 + 1 + 20 + 4 = 27 bytes, so the block does not begin at a
    // multiple of four.
    const QByteArray header8 = header(0x10000, narrow("DRIVE WORKSPACE FILE"));
    ASSERT_EQ(header8.size(), 27); // the block begins at offset 27
    const Contents one = {{QStringLiteral("contents"), "<x/>"}};
    struct Case
    {
        const char *what;
        QByteArray file;
        int result;
        // 0 no error, 1 not a workspace file, 2 a newer version, 3 a damaged body.
        int kind;
        Contents expected;
    };
    // Versions compare as signed numbers: 0x10001 is above 0x10000 and refused, while 0 and
    // 0x80000000, negative when signed, pass. Zero bytes in place of a block pass as an empty
    // table from 16 bytes on, the size of the framing; 15 are damage.
    const Case cases[] = {
        {"writer's header", header() + good, 1, 0, one},
        {"8-bit header", header8 + good, 1, 0, one},
        {"lower-case header", header(0x10000, wide(QStringLiteral("drive workspace file"))) + good, 0, 1, {}},
        {"header one character short", header(0x10000, wide(QStringLiteral("DRIVE WORKSPACE FIL"))) + good, 0, 1, {}},
        {"wrong magic", QByteArray("\x4D\x57") + header().mid(2) + good, 0, 1, {}},
        {"version 0x10001", header(0x10001) + good, 0, 2, {}},
        {"version 0x7FFFFFFF", header(0x7FFFFFFF) + good, 0, 2, {}},
        {"version 0", header(0) + good, 1, 0, one},
        {"version with the top bit set", header(0x80000000) + good, 1, 0, one},
        {"no block", header(), 0, 3, {}},
        {"15 zero bytes", header() + QByteArray(15, '\0'), 0, 3, {}},
        {"16 zero bytes", header() + QByteArray(16, '\0'), 1, 0, {}},
        {"40 zero bytes", header() + QByteArray(40, '\0'), 1, 0, {}},
        {"block with a byte after it", header() + good + 'x', 0, 3, {}},
        {"type-1 entry skipped", container({entry(wide(QStringLiteral("skipped")), 1, "drop"), contents}), 1, 0, one},
        {"any order, types other than 1 extracted",
         container({entry(wide(QStringLiteral("b")), 7, "B"), entry(wide(QStringLiteral("a")), 0, "A")}),
         1,
         0,
         {{QStringLiteral("a"), "A"}, {QStringLiteral("b"), "B"}}},
        {"later entry of a name wins",
         container({entry(wide(QStringLiteral("a")), 0, "first"), entry(wide(QStringLiteral("a")), 0, "second")}),
         1,
         0,
         {{QStringLiteral("a"), "second"}}},
        {"8-bit entry name", container({entry(narrow("contents"), 0, "<x/>")}), 1, 0, one},
        {"8-bit reserved text", header() + block(narrow("reserved") + dword(1) + contents), 1, 0, one},
        {"bytes after the last entry ignored", header() + block(body({contents}) + QByteArray(12, '\0')), 1, 0, one},
        {"names that encode to one file name",
         container(
             {entry(wide(QStringLiteral("\uFFFD")), 0, "replacement"), entry(wide(QString(QChar(0xD800))), 0, "lone")}),
         1,
         0,
         {{QStringLiteral("\uFFFD"), "replacement"}, {QString(QChar(0xD800)), "lone"}}},
        {"a name longer than a file name may be",
         container({entry(wide(QString(250, u'n')), 0, "long")}),
         1,
         0,
         {{QString(250, u'n'), "long"}}},
    };
    // U+FFFD and a lone 0xD800 encode to the same UTF-8 file name, so that case passes just when
    // scratch files are not told apart by the encoded entry name alone.
    for (const Case &c : cases)
        expectOpen(c.what, c.file, c.result, c.kind, c.expected);
}

TEST_F(WorkspaceFileTest, EveryFlippedBitOfTheBlockIsDamage)
{
    const QByteArray good = container({entry(wide(QStringLiteral("contents")), 0, "<tree a=\"1\"/>")});
    // Starts with the first bit after the 50-byte header and runs through marks, length, payload,
    // padding and CRC.
    for (qsizetype bit = 50 * 8; bit < good.size() * 8; ++bit) {
        QByteArray damaged = good;
        // Flips one bit: bit 403 is bit 3 of byte 50. The damage is made in a fresh copy, so flips
        // do not add up.
        damaged[bit / 8] = char(damaged[bit / 8] ^ (1 << (bit % 8)));
        write(m_path, damaged);
        CWorkspaceFile workspace;
        EXPECT_EQ(workspace.Open(m_path, 0), 0) << "bit " << bit;
        EXPECT_EQ(workspace.GetError(), CWorkspaceFile::errorDamaged) << "bit " << bit;
        // The damage is found before a row is added to the table, even when the flipped bit lies
        // in the last mark.
        EXPECT_TRUE(workspace.GetEntries().empty());
    }
}

TEST_F(WorkspaceFileTest, DamagedAndCutFilesReadAlikeInEveryWay)
{
    const QByteArray good = container(
        {entry(wide(QStringLiteral("a")), 0, "first"), entry(wide(QStringLiteral("contents")), 0, "<tree a=\"1\"/>")});
    // A step of three still hits each byte of the block at least twice, while each hit costs three
    // readings.
    for (qsizetype bit = 50 * 8; bit < good.size() * 8; bit += 3) {
        QByteArray damaged = good;
        damaged[bit / 8] = char(damaged[bit / 8] ^ (1 << (bit % 8)));
        write(m_path, damaged);
        // The temporary array lives until the call returns, so the pointer to its text stays
        // valid.
        expectSameReadings(QByteArray("bit " + QByteArray::number(bit)).constData());
    }
    // Includes cuts inside the header, where the readings end with an exception instead of a
    // result.
    for (qsizetype n = 0; n < good.size(); ++n) {
        write(m_path, good.left(n));
        expectSameReadings(QByteArray("cut at " + QByteArray::number(n)).constData());
    }
    const QByteArray cutBody = body(
        {entry(wide(QStringLiteral("a")), 0, "A"), entry(wide(QStringLiteral("b")), 0, "B")});
    // Goes on while the padded cut is shorter than the body. The body has 38 bytes, so 36 is the
    // last cut; 37 would be padded to 40 and no longer end early.
    for (qsizetype n = 0; (n + 3) / 4 * 4 < cutBody.size(); ++n) {
        write(m_path, header() + block(cutBody.left(n)));
        expectSameReadings(QByteArray("body cut at " + QByteArray::number(n)).constData());
    }
}

// Entry heads beyond what is read ahead at once, a name longer than that, and
// entries larger than the pieces that the CRC takes.
TEST_F(WorkspaceFileTest, LargeBodiesReadInPiecesGiveEveryByte)
{
    Contents contents;
    // Pads the number to four digits, as in "entry 0007", so that name order equals number order.
    for (int i = 0; i < 3000; ++i)
        contents[QStringLiteral("entry %1").arg(i, 4, 10, QLatin1Char('0'))] = QByteArray::number(i);
    // 40000 characters do not fit a one-byte length, so the longer form of the length is written
    // and read as well.
    contents[QString(40000, u'n')] = "long name";
    // Three bytes more than 1 MiB, so the content does not end on a round boundary.
    QByteArray big((1 << 20) + 3, '\0');
    // i * 13 alone repeats after 256 bytes, and swapped or doubled pieces could look the same.
    // Adding i / 251 shifts the pattern from stretch to stretch.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 13 + i / 251);
    contents[QStringLiteral("big")] = big;
    {
        CWorkspaceFile workspace;
        for (const auto &[name, content] : contents)
            workspace.SetEntryBytes(name, content);
        EXPECT_EQ(workspace.Save(m_path), 1);
    }
    expectSameReadings("large body");
    CWorkspaceFile workspace;
    // The sizes were compared above; here the bytes themselves are held against the source.
    ASSERT_EQ(workspace.OpenInMemory(m_path, 0), 1);
    for (const auto &[name, content] : contents)
        EXPECT_EQ(workspace.TakeEntryBytes(name), content) << name.left(20).toStdString();
}

// Rows held in memory are saved as rows of local files are, byte for byte,
// and neither saving nor reading them writes a local file.
TEST_F(WorkspaceFileTest, RowsInMemorySaveAndReadWithoutLocalFiles)
{
    const Contents contents = {{QStringLiteral("contents"), "<x a=\"1\"/>"},
                               {QStringLiteral("data"), QByteArray("\0\1\2", 3)},
                               {QStringLiteral("empty"), QByteArray()}};
    // Lies outside the project folder, so both saved files remain for the comparison.
    const QString fromFiles = m_root.filePath(QStringLiteral("files.vmproj"));
    {
        CWorkspaceFile workspace;
        int i = 0;
        for (const auto &[name, content] : contents)
            workspace.SetEntry(name, local(QStringLiteral("in%1").arg(i++), content));
        ASSERT_EQ(workspace.Save(fromFiles), 1);
    }
    {
        CWorkspaceFile workspace;
        // Both kinds of row in one table, merged in name order.
        workspace.SetEntry(QStringLiteral("contents"), local(QStringLiteral("replaced"), "<replaced/>"));
        // Replaces the file row "contents" by bytes; its local path must then be gone from the
        // table.
        for (const auto &[name, content] : contents)
            workspace.SetEntryBytes(name, content);
        // The other direction: a local file replaces a row of bytes, and HasEntryBytes turns
        // false.
        workspace.SetEntry(QStringLiteral("data"), local(QStringLiteral("data"), contents.at(QStringLiteral("data"))));
        EXPECT_EQ(workspace.GetEntry(QStringLiteral("contents")), QString());
        EXPECT_FALSE(workspace.HasEntryBytes(QStringLiteral("data")));
        ASSERT_EQ(workspace.Save(m_path), 1);
        // Checked before the object goes, so it covers the time of the save itself.
        EXPECT_EQ(m_temp.entries(), QStringList());
    }
    EXPECT_EQ(read(m_path), read(fromFiles));
    // The local files of replaced rows went with the object too.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("files.vmproj"), QStringLiteral("project/p.vmproj")}));
    CWorkspaceFile workspace;
    ASSERT_EQ(workspace.OpenInMemory(m_path, 1), 1);
    for (const auto &[name, content] : contents)
        EXPECT_EQ(workspace.TakeEntryBytes(name), content) << name.toStdString();
    // The loop has already taken this entry, and a second take gives a null array.
    EXPECT_TRUE(workspace.TakeEntryBytes(QStringLiteral("contents")).isNull());
    EXPECT_EQ(m_temp.entries(), QStringList());
}

TEST_F(WorkspaceFileTest, NamesThatAreNotPlainFileNamesAreRefusedAndWriteNothing)
{
    // The file that "../outside" would reach if the name were joined to the container's folder
    // with this ending. Its content shows whether it was overwritten.
    write(m_root.filePath(QStringLiteral("outside.~tmpx")), "keep");
    // Names with separators of either kind, a drive prefix, dots alone, nothing at all or a NUL.
    // The last one passes its length of 8 explicitly, because the NUL would otherwise end it after
    // "report".
    const QString names[] = {
        QStringLiteral("../outside"),
        QStringLiteral(".."),
        QStringLiteral("."),
        QStringLiteral("..."),
        QString(),
        QStringLiteral("a/b"),
        QStringLiteral("/etc/evil"),
        QStringLiteral("..\\outside"),
        QStringLiteral("c:evil"),
        QStringLiteral("x\\y"),
        QString::fromUtf16(u"report\u0000x", 8),
    };
    for (const QString &name : names) {
        // A good entry stands before the bad one, so one acceptable name does not let the
        // container pass.
        const QByteArray file = container({entry(wide(QStringLiteral("a")), 0, "A"), entry(wide(name), 0, "evil")});
        write(m_path, file);
        {
            CWorkspaceFile workspace;
            EXPECT_EQ(workspace.Open(m_path, 0), 0) << name.toStdString();
            EXPECT_EQ(workspace.GetError(), CWorkspaceFile::errorDamaged) << name.toStdString();
            EXPECT_FALSE(CWorkspaceFile::IsPlainEntryName(name)) << name.toStdString();
        }
        EXPECT_EQ(files(), (QStringList{QStringLiteral("outside.~tmpx"), QStringLiteral("project/p.vmproj")}))
            << name.toStdString();
        EXPECT_EQ(read(m_root.filePath(QStringLiteral("outside.~tmpx"))), "keep");
    }
    // Dots are refused when the name has nothing else; beside other characters they are plain,
    // even two in front.
    for (const QString &plain :
         {QStringLiteral("a.b"), QStringLiteral(".hidden"), QStringLiteral("..x"), QStringLiteral("한 글")})
        EXPECT_TRUE(CWorkspaceFile::IsPlainEntryName(plain)) << plain.toStdString();
}

// Whatever lies beside the container under the names that local files once
// had there is neither read, written, followed nor waited for.
TEST_F(WorkspaceFileTest, FilesBesideTheContainerAreNeverTouched)
{
    const QString outside = write(m_root.filePath(QStringLiteral("victim")), "keep");
    const QString beside = m_folder + QStringLiteral("/contents.~tmpx");
    const struct
    {
        const char *what;
        // Puts the obstacle in place and tells whether that worked.
        std::function<bool()> make;
    } cases[] = {
        {"symbolic link", [&] { return QFile::link(outside, beside); }},
        {"hard link",
         [&] { return ::link(QFile::encodeName(outside).constData(), QFile::encodeName(beside).constData()) == 0; }},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(beside).constData(), 0600) == 0; }},
        {"file of the user's", [&] { return !write(beside, "mine").isEmpty(); }},
    };
    write(m_path, container({entry(wide(QStringLiteral("contents")), 0, "<x/>")}));
    for (const auto &c : cases) {
        // Clears the obstacle of the case before. For both kinds of link this takes away one name
        // and leaves the victim file as it is.
        QFile::remove(beside);
        ASSERT_TRUE(c.make()) << c.what;
        struct stat before
        {
        };
        // lstat describes the link itself, where stat would follow it to the victim.
        ASSERT_EQ(::lstat(QFile::encodeName(beside).constData(), &before), 0) << c.what;
        {
            CWorkspaceFile workspace;
            // With the FIFO in place, an open of that name could wait without end for the other
            // side.
            EXPECT_EQ(workspace.Open(m_path, 0), 1) << c.what;
            EXPECT_EQ(read(workspace.GetEntry(QStringLiteral("contents"))), "<x/>") << c.what;
        }
        struct stat after
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(beside).constData(), &after), 0) << c.what;
        // The same inode number means that the file was not removed and made again; mode and size
        // show that it was not changed in place.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
        EXPECT_EQ(read(outside), "keep") << c.what;
    }
}

// A container in a folder that takes no new file still opens.
TEST_F(WorkspaceFileTest, ContainerInAFolderWithoutWritePermissionOpens)
{
    write(m_path, container({entry(wide(QStringLiteral("contents")), 0, "<x/>")}));
    // Read and search permission remain, so the container can be reached but nothing can be
    // created beside it.
    ASSERT_TRUE(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        CWorkspaceFile workspace;
        EXPECT_EQ(workspace.Open(m_path, 1), 1);
        EXPECT_EQ(read(workspace.GetEntry(QStringLiteral("contents"))), "<x/>");
    }
    // Write permission has to come back before the temporary root can be cleared away.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")});
}

// The remover's rules hold in the scratch folder too: a read-only file is
// asked about and kept with its folder on No, and a link is removed, never
// followed.
TEST_F(WorkspaceFileTest, ScratchFolderGoesByTheRemoversRules)
{
    const QString outside = write(m_root.filePath(QStringLiteral("victim")), "keep");
    write(m_path, container({entry(wide(QStringLiteral("a")), 0, "A"), entry(wide(QStringLiteral("b")), 0, "B")}));
    CScriptedPromptService prompts;
    // The service is installed for the whole process, while prompts is local; it must be taken out
    // again before the test returns.
    Prompt::install(&prompts);
    // The two answers are converted to int, so the list has one plain element type.
    for (const int answer : {int(IPromptService::IdNo), int(IPromptService::IdYes)}) {
        prompts.clear();
        prompts.queueAnswer(answer);
        QString kept;
        {
            CWorkspaceFile workspace;
            ASSERT_EQ(workspace.Open(m_path, 0), 1);
            kept = workspace.GetEntry(QStringLiteral("a"));
            ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner));
            const QString linked = workspace.GetEntry(QStringLiteral("b"));
            // The second extracted file is swapped for a link to the victim. A remover that
            // followed it would delete a file outside the scratch folder.
            ASSERT_TRUE(QFile::remove(linked));
            ASSERT_TRUE(QFile::link(outside, linked));
        }
        // One question for two entries: the read-only file is asked about, the link is not.
        EXPECT_EQ(prompts.shown().size(), 1) << answer;
        EXPECT_EQ(read(outside), "keep") << answer;
        EXPECT_EQ(QFileInfo::exists(kept), answer == IPromptService::IdNo) << answer;
        // On No the folder and the file in it remain, listed as "folder" and "folder/file".
        const QStringList left = answer == IPromptService::IdNo
                                     ? QStringList{QFileInfo(kept).dir().dirName(),
                                                   QFileInfo(kept).dir().dirName() + u'/' + QFileInfo(kept).fileName()}
                                     : QStringList();
        EXPECT_EQ(m_temp.entries(), left) << answer;
        // Clears what a No left behind, so that the next answer starts with an empty temporary
        // location. After a Yes there is nothing to remove.
        QDir(QFileInfo(kept).path()).removeRecursively();
    }
    Prompt::install(nullptr);
}

// The cause of the archive exception that opening raises, or none.
CArchiveException::Cause openFailure(const QString &path)
{
    try {
        CWorkspaceFile workspace;
        // The result is dropped: a container refused with 0 counts as none here, and a file
        // exception passes through to the test.
        workspace.Open(path, 0);
    } catch (const CArchiveException &e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST_F(WorkspaceFileTest, FileCutAtEveryOffsetFailsCleanly)
{
    const QByteArray full = container(
        {entry(wide(QStringLiteral("a")), 0, "first"), entry(wide(QStringLiteral("contents")), 0, "<x/>")});
    for (qsizetype n = 0; n < full.size(); ++n) {
        write(m_path, full.left(n));
        // Up to 49 bytes the header itself is incomplete, which raises an exception. From 50 on
        // the header is whole and the block is missing or cut, which is damage with result 0.
        if (n < 50) {
            // Inside magic, header text or version.
            EXPECT_EQ(openFailure(m_path), CArchiveException::endOfFile) << n;
            continue;
        }
        CWorkspaceFile workspace;
        EXPECT_EQ(workspace.Open(m_path, 0), 0) << n;
        EXPECT_EQ(workspace.GetError(), CWorkspaceFile::errorDamaged) << n;
    }
    EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")});
}

TEST_F(WorkspaceFileTest, BodyCutAtEveryOffsetIsEndOfFileAndLeavesNoFile)
{
    const QByteArray full = body(
        {entry(wide(QStringLiteral("a")), 0, "first"), entry(wide(QStringLiteral("contents")), 0, "<x/>")});
    // The block pads with up to three zero bytes; a cut that the padding
    // reaches past the end would only change the last bytes, not fail.
    for (qsizetype n = 0; (n + 3) / 4 * 4 < full.size(); ++n) {
        // The block computes length and CRC for the cut body, so the framing is valid and the end
        // is met while the entries are read.
        write(m_path, header() + block(full.left(n)));
        EXPECT_EQ(openFailure(m_path), CArchiveException::endOfFile) << n;
        // Entry "a" may have been extracted before the end was met, yet nothing may appear beside
        // the container.
        EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")}) << n;
    }
}

TEST_F(WorkspaceFileTest, FailedExtractionLeavesNoPartialFile)
{
    write(m_path, container({entry(wide(QStringLiteral("a")), 0, "A"),
                             entry(wide(QStringLiteral("big")), 0, QByteArray(128 * 1024, 'b'))}));
    {
        // Set after the container was written, since that is larger than 64 KiB itself. Extracting
        // the 128 KiB entry then fails part of the way.
        const FileSizeLimit limit(64 * 1024);
        CWorkspaceFile workspace;
        EXPECT_THROW(workspace.Open(m_path, 0), CFileException);
        // The entry that failed gets no row, while the one before it keeps its row and its file.
        EXPECT_TRUE(workspace.GetEntry(QStringLiteral("big")).isEmpty());
        const QString extracted = workspace.GetEntry(QStringLiteral("a"));
        expectScratchFile("first entry", extracted);
        // One file in the folder: the half-written one was removed at once, without waiting for
        // the destructor.
        EXPECT_EQ(QDir(scratchFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(extracted).fileName()});
        EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")});
    }
    EXPECT_EQ(m_temp.entries(), QStringList());
}

TEST_F(WorkspaceFileTest, MissingContainerIsAFileException)
{
    CWorkspaceFile workspace;
    try {
        workspace.Open(m_path, 1);
        // Reached when Open returns normally; without this line a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        // The exception names the container as it was passed in.
        EXPECT_EQ(e.m_strFileName, m_path);
    }
}

TEST_F(WorkspaceFileTest, HeldContainerOpensOnlyWithSharedRead)
{
    write(m_path, container({entry(wide(QStringLiteral("contents")), 0, "<x/>")}));
    // The hold lasts to the end of the test and so covers both ways of opening.
    const auto hold = CSharedFile::OpenHold(m_path);
    {
        CWorkspaceFile workspace;
        // The second argument 1 asks for shared reading, which the hold permits; 0 is refused
        // below.
        EXPECT_EQ(workspace.Open(m_path, 1), 1);
        EXPECT_FALSE(workspace.GetEntry(QStringLiteral("contents")).isEmpty());
    }
    CWorkspaceFile workspace;
    try {
        workspace.Open(m_path, 0);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    }
}

// Starts each test with a valid old container at m_path, so that a failed save has something to
// preserve.
class SaveFailureTest : public WorkspaceFileTest
{
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the folder and sets m_path.
        WorkspaceFileTest::SetUp();
        m_old = container({entry(wide(QStringLiteral("contents")), 0, "<old/>")});
        write(m_path, m_old);
    }

    // Saves a new table and expects the file exception's cause, the old
    // bytes untouched and no temporary file left beside it.
    void expectFailedSave(const char *what, CWorkspaceFile &workspace, CFileException::Cause cause)
    {
        try {
            workspace.Save(m_path);
            ADD_FAILURE() << what << ": no exception";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, cause) << what;
            EXPECT_FALSE(e.m_strFileName.isEmpty()) << what;
        }
        // The old bytes must still be there in full, whatever point the save reached.
        EXPECT_EQ(read(m_path), m_old) << what;
        // The folder may also hold the local files given as input, so the check looks for the
        // temporary prefix and not for an empty folder.
        const QStringList left = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left)
            EXPECT_FALSE(name.startsWith(FileIo::TemporaryPrefix(m_path))) << what << ": " << name.toStdString();
    }

    QByteArray m_old;
};

TEST_F(SaveFailureTest, UnreadableLocalFileLeavesTheOldFile)
{
    CWorkspaceFile workspace;
    workspace.SetEntry(QStringLiteral("a"), local(QStringLiteral("a.xml"), "<a/>"));
    // The readable row comes first in name order, so the failure happens after another row could
    // already be read.
    workspace.SetEntry(QStringLiteral("b"), m_folder + QStringLiteral("/missing.xml"));
    expectFailedSave("missing local file", workspace, CFileException::fileNotFound);
}

TEST_F(SaveFailureTest, WriteFailingHalfWayLeavesTheOldFile)
{
    CWorkspaceFile workspace;
    workspace.SetEntry(QStringLiteral("contents"), local(QStringLiteral("big.xml"), QByteArray(256 * 1024, 'x')));
    // The 256 KiB input is written before the limit applies, so it is the save that runs into it.
    const FileSizeLimit limit(64 * 1024);
    expectFailedSave("write past the size limit", workspace, CFileException::genericException);
}

TEST_F(SaveFailureTest, HeldOrReadOnlyTargetIsNotReplaced)
{
    {
        // The scope ends the hold before the next case, which needs a target held by a reader
        // alone.
        const auto hold = CSharedFile::OpenHold(m_path);
        CWorkspaceFile workspace;
        expectFailedSave("held by another instance", workspace, CFileException::sharingViolation);
    }
    {
        const auto reader = CSharedFile::OpenSharedRead(m_path);
        CWorkspaceFile workspace;
        expectFailedSave("being read", workspace, CFileException::sharingViolation);
    }
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup));
    CWorkspaceFile workspace;
    // No hold is left by now, so the cause is accessDenied and no longer sharingViolation.
    expectFailedSave("read-only", workspace, CFileException::accessDenied);
}

TEST_F(WorkspaceFileTest, SaveKeepsPermissionsAndLinksOfTheTarget)
{
    const QString real = write(m_root.filePath(QStringLiteral("real.vmproj")), "old");
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, mode));
    // The save goes to the link's name, so it has to find the real file behind it.
    ASSERT_TRUE(QFile::link(real, m_path));
    CWorkspaceFile workspace;
    EXPECT_EQ(workspace.Save(m_path), 1);
    // Moving a new file onto m_path itself would have replaced the link and left the real file
    // with its old bytes.
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_EQ(read(real), header() + block(body({})));
    // We own the file, so the user bits are the owner bits.
    EXPECT_EQ(QFile::permissions(real), mode | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(WorkspaceFileTest, ExtractedFilesGoWithTheObjectAlsoAfterAnError)
{
    write(m_path, container({entry(wide(QStringLiteral("a")), 0, "A")}));
    QString extracted;
    {
        CWorkspaceFile workspace;
        EXPECT_EQ(workspace.Open(m_path, 0), 1);
        // The path is kept outside the scope so that the file can be looked for after the object
        // is gone.
        extracted = workspace.GetEntry(QStringLiteral("a"));
        EXPECT_TRUE(QFileInfo::exists(extracted));
    }
    EXPECT_FALSE(QFileInfo::exists(extracted));
    EXPECT_EQ(m_temp.entries(), QStringList());

    const QByteArray cut = body({entry(wide(QStringLiteral("a")), 0, "A"), entry(wide(QStringLiteral("b")), 0, "B")});
    // The body of 38 bytes is cut to 34 and padded to 36, so the size field of "b" lacks its last
    // byte. By then "a" has been extracted.
    write(m_path, header() + block(cut.left(cut.size() - 4)));
    {
        CWorkspaceFile workspace;
        EXPECT_THROW(workspace.Open(m_path, 0), CArchiveException);
        extracted = workspace.GetEntry(QStringLiteral("a"));
        // The exception leaves the first file usable as long as the object lives.
        EXPECT_TRUE(QFileInfo::exists(extracted));
    }
    EXPECT_FALSE(QFileInfo::exists(extracted));
    EXPECT_EQ(m_temp.entries(), QStringList());
    EXPECT_EQ(files(), QStringList{QStringLiteral("project/p.vmproj")});
}

TEST_F(WorkspaceFileTest, TableRowsAndLookups)
{
    CWorkspaceFile workspace;
    EXPECT_TRUE(workspace.GetEntry(QStringLiteral("contents")).isEmpty());
    EXPECT_TRUE(workspace.GetEntries().empty()); // a lookup adds no row
    // Neither path exists; the table stores them without looking at the disk.
    workspace.SetEntry(QStringLiteral("contents"), QStringLiteral("/nowhere/first"));
    workspace.SetEntry(QStringLiteral("contents"), QStringLiteral("/nowhere/second"));
    workspace.SetEntry(QStringLiteral("empty"), QString());
    EXPECT_EQ(workspace.GetEntry(QStringLiteral("contents")), QStringLiteral("/nowhere/second"));
    // The second value of "contents" replaced the first, and the row with an empty path counts as
    // well.
    EXPECT_EQ(workspace.GetEntries().size(), 2u);
    // The destructor skips the empty path and leaves the missing one alone.
}

// The fuzzers' seed files say in their names what opening them gives.
TEST_F(WorkspaceFileTest, SeedFilesOpenAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/container"));
    const QStringList names = seeds.entryList({QStringLiteral("*.vmproj")}, QDir::Files);
    // Without this, a missing or empty folder would let the loop pass without a single check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        write(m_path, read(seeds.filePath(name)));
        // The part before the first hyphen is the expected outcome: "ok", "eof" or "kind" with a
        // number, as in "kind3".
        const QString expected = name.section(u'-', 0, 0);
        CWorkspaceFile workspace;
        try {
            const int result = workspace.Open(m_path, 0);
            const QString outcome = result ? QStringLiteral("ok") : QStringLiteral("kind%1").arg(workspace.GetError());
            EXPECT_EQ(outcome, expected) << name.toStdString();
        } catch (const CArchiveException &e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << name.toStdString();
            EXPECT_EQ(QStringLiteral("eof"), expected) << name.toStdString();
        }
    }
}

TEST(WorkspaceFileTextTest, ErrorTextsForEachKindInBothLanguages)
{
    // Pairs each kind with its message; the position matches the file that causes it in the list
    // below.
    const std::pair<int, unsigned> kinds[] = {{1, IDS_WORKSPACE_NOT_WORKSPACE},
                                              {2, IDS_WORKSPACE_VERSION_NEWER},
                                              {3, IDS_WORKSPACE_BODY_DAMAGED}};
    const auto korean = Utils::ReadStringTable(TestEnvironment::sourceDir() + QStringLiteral("/resources/ko/strings"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.vmproj"));
    // A wrong second magic byte gives kind 1 and version 0x20000 kind 2. The last file has the 16
    // bytes of an empty block but zeros in place of the closing mark, which gives kind 3.
    const QByteArray files[] = {QByteArray("MZ") + header().mid(2), header(0x20000),
                                header() + QByteArray("HEAD") + QByteArray(12, '\0')};
    QStringList seen;
    for (qsizetype i = 0; i < 3; ++i) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(files[i]);
        // Closing writes out the buffered bytes before the container is opened.
        file.close();
        CWorkspaceFile workspace;
        EXPECT_EQ(workspace.Open(path, 0), 0);
        EXPECT_EQ(workspace.GetError(), kinds[i].first);
        EXPECT_EQ(workspace.GetErrorText(), Utils::LoadStringW(kinds[i].second));
        EXPECT_FALSE(workspace.GetErrorText().isEmpty());
        EXPECT_FALSE(korean.value(kinds[i].second).isEmpty());
        // A Korean text equal to the one in use would mean an untranslated entry.
        EXPECT_NE(korean.value(kinds[i].second), workspace.GetErrorText());
        seen << workspace.GetErrorText();
    }
    seen.removeDuplicates();
    // Three different texts, so no two kinds share a message.
    EXPECT_EQ(seen.size(), 3);
    // An object that has opened nothing has no error and gives an empty text.
    EXPECT_TRUE(CWorkspaceFile().GetErrorText().isEmpty());
}
} // namespace
