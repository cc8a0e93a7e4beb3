/*
 * Tests writing a drive to a dump file and reading it back, including how damaged files are
 * refused. Good files come from the dump request or the command line, while DumpBuilder assembles
 * others byte by byte, so that a single field can be wrong under a correct size and checksum. The
 * import returns a drive or null; after a refusal the reason is looked up in GetDumpError and, in
 * several tests, in the log kept by LogCapture. The last test skips the plug-in's item creator and
 * feeds seed files straight to the reader.
 */
#include "ShellDoubles.h"
#include "dump/DriveDumpReader.h"

#include "framework/StringTable.h"
#include "host/Contract.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cctype>
#include <functional>

#include <sys/stat.h>

using VelmoraTest::child;
using VelmoraTest::childNames;

namespace {
const QString kDump = QString::fromUtf16(ObjectRequest::kDump);

// The warnings the plug-in logs while it lives.
class LogCapture
{
public:
    // Installs the handler for the lifetime of the object and remembers the one it replaces. The
    // lines are shared by all instances and cleared here, so use one capture at a time and create
    // it before the call whose messages matter.
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_lines.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(u'\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories are dropped, not passed on to the previous handler, so they
        // do not appear anywhere during a capture.
        if (qstrcmp(context.category, "torvane.velmora") == 0)
            s_lines.append(message);
    }
    // Static because Qt takes a plain function pointer as handler, which has no object to store
    // the lines in.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Dump files built by hand, as docs/file-formats.md describes them.
class DumpBuilder
{
public:
    // Writes a two-byte count and then the bytes, without a terminator: "K240" becomes 04 00
    // followed by four characters. The count is in UTF-8 bytes, not characters. A test that needs
    // a count that is a lie writes u16 and raw separately.
    DumpBuilder &text(const QByteArray &utf8) { return u16(quint16(utf8.size())).raw(utf8); }
    // The parameter type fixes the width in the file, so a literal such as 1 takes two bytes here
    // and four through u32 or i32.
    DumpBuilder &u16(quint16 value) { return number(value); }
    DumpBuilder &u32(quint32 value) { return number(value); }
    DumpBuilder &i32(qint32 value) { return number(value); }
    DumpBuilder &raw(const QByteArray &bytes)
    {
        m_body.append(bytes);
        return *this;
    }
    // A drive of one group with one value, then whatever the test adds.
    static DumpBuilder drive(const QByteArray &model = "K240", const QByteArray &name = "Pump")
    {
        // Returned by value, so each test extends its own copy. With the default arguments the
        // body is 41 bytes long: 6 for the model, 5 for the version, 6 for the name, 2 for the
        // group count, 7 for "Motor", 4 for the value count, 7 for "P1.03" and 4 for 1450.
        DumpBuilder builder;
        builder.text(model).text("1.6").text(name).u16(1).text("Motor").u32(1).text("P1.03").i32(1450);
        return builder;
    }
    // Frames the body with magic, version, body size and checksum. The default drive gives 14 + 41
    // + 4 = 59 bytes. Since size and checksum are computed from whatever the body holds, a faulty
    // body still passes those checks and reaches the parsing behind them.
    QByteArray file(quint16 version = 1) const
    {
        QByteArray bytes("VMDRVDMP");
        appendNumber(bytes, version);
        appendNumber(bytes, quint32(m_body.size()));
        bytes.append(m_body);
        // The checksum covers the header as well as the body. It is computed before it is appended
        // and so does not include itself.
        appendNumber(bytes, quint32(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))));
        return bytes;
    }

private:
    template<typename T> DumpBuilder &number(T value)
    {
        appendNumber(m_body, value);
        return *this;
    }
    template<typename T> static void appendNumber(QByteArray &bytes, T value)
    {
        char buffer[sizeof(T)];
        // The byte order is fixed to little-endian, whatever machine the tests run on.
        qToLittleEndian(value, buffer);
        bytes.append(buffer, sizeof(T));
    }
    QByteArray m_body;
};

class DriveDumpTest : public ShellTest
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    // An assertion that fails here marks the test as failed but returns only from this helper; the
    // test body goes on. Opening for writing empties an existing file, so one name can be used for
    // several contents, and the file is closed on return, before the import reads it.
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison should include one read that is
    // known to have content.
    QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};
} // namespace

TEST_F(DriveDumpTest, ADumpReadsBackAsAnEqualDrive)
{
    // Maker mode is on only while the drive is made, and off again for both the dump and the
    // import.
    services->SetMakerMode(true);
    IItem *drive = makeDrive(QStringLiteral("펌프 1"), QStringLiteral("K280"), QStringLiteral("2.0"));
    services->SetMakerMode(false);
    drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Motor"))->SetInt(QStringLiteral("P1.03"), 1450);
    // A negative number checks that the sign survives the way through the file.
    drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Maker"))->SetInt(QStringLiteral("P9.00"), -7);
    drive->GetDriveData()
        ->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup))
        ->SetInt(QStringLiteral("Port"), 3);
    ASSERT_EQ(doProcess(kDump, drive, path(QStringLiteral("pump.dmp"))), 1);

    IItem *back = keep(creator->CreateDriveFromDump(path(QStringLiteral("pump.dmp"))));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), QStringLiteral("펌프 1"));
    EXPECT_EQ(back->IsEqual(drive), 1);
    EXPECT_TRUE(back->GetValueDifferences(drive).isEmpty());
    EXPECT_EQ(back->GetDriveData()
                  ->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup))
                  ->GetInt(QStringLiteral("Port"), 0),
              3);
    // Read outside maker mode: the maker group's values are there, its item is not.
    EXPECT_EQ(child(back, QStringLiteral("Maker")), nullptr);
    EXPECT_EQ(childNames(back).size(), 6);
}

TEST_F(DriveDumpTest, AHandWrittenDumpGetsTheModelDefaultsForWhatItLacks)
{
    write(path(QStringLiteral("a.dmp")), DumpBuilder::drive().file());
    IItem *drive = keep(creator->CreateDriveFromDump(path(QStringLiteral("a.dmp"))));
    ASSERT_NE(drive, nullptr);
    IItem *defaults = makeDrive(QStringLiteral("Pump"));
    // The file holds a single value, Motor P1.03 = 1450. Exactly one difference from a fresh drive
    // of that model means that everything else was filled in from the defaults.
    EXPECT_EQ(drive->GetValueDifferences(defaults).size(), 1);
    EXPECT_EQ(drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Motor"))->GetInt(QStringLiteral("P1.03"), 0),
              1450);
}

TEST_F(DriveDumpTest, TheDriveNameIsTrimmed)
{
    // 100 characters once trimmed.
    const QByteArray padded = "  " + QByteArray(100, 'p') + "\t";
    // The padded name is 103 characters long and the limit is 100, so it is accepted only if
    // trimming comes before the length check. The case with 101 characters in the table below
    // covers the other side.
    write(path(QStringLiteral("a.dmp")), DumpBuilder::drive("K240", padded).file());
    IItem *drive = keep(creator->CreateDriveFromDump(path(QStringLiteral("a.dmp"))));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetName(), QString(100, u'p'));
}

TEST_F(DriveDumpTest, DumpRequestNeedsADriveAndAWritablePath)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    LogCapture log;
    EXPECT_EQ(doProcess(kDump, project, path(QStringLiteral("p.dmp"))), 0);
    EXPECT_EQ(doProcess(kDump, drive, QString()), 0);
    EXPECT_EQ(doProcess(kDump, drive, path(QStringLiteral("missing/p.dmp"))), 0);
    // The request for the project was the one given this path, and its refusal must not leave a
    // file behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("p.dmp"))));
    EXPECT_TRUE(log.text().contains(QStringLiteral("not a drive"))) << qPrintable(log.text());
    // A folder is not replaced by a file.
    EXPECT_EQ(doProcess(kDump, drive, folder.path()), 0);
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

TEST_F(DriveDumpTest, TheCliDumpCommandWritesANewDrive)
{
    // Puts the command name in front and keeps the exit code: 0 for a written dump, 1 for a
    // request that is refused, 2 for missing arguments.
    const auto run = [](const QStringList &args) {
        return runCli(QStringList{QStringLiteral("dump")} + args).exitCode;
    };
    const QString out = path(QStringLiteral("cli.dmp"));
    ASSERT_EQ(run({QStringLiteral("K280"), QStringLiteral("2.1"), QStringLiteral("Fan 3"), out}), 0);
    IItem *drive = keep(creator->CreateDriveFromDump(out));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetName(), QStringLiteral("Fan 3"));
    EXPECT_EQ(drive->IsEqual(makeDrive(QStringLiteral("Fan 3"), QStringLiteral("K280"), QStringLiteral("2.1"))), 1);

    // The bytes are kept to show that a second dump to the same path fails without touching the
    // file that is there.
    const QByteArray before = read(out);
    EXPECT_EQ(run({QStringLiteral("K240"), QStringLiteral("1.6"), QStringLiteral("Other"), out}), 1);
    EXPECT_EQ(read(out), before);
    EXPECT_EQ(run({QStringLiteral("K999"), QStringLiteral("1.0"), QStringLiteral("X"), path(QStringLiteral("x.dmp"))}),
              1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.dmp"))));
    // A name that no import would take back.
    EXPECT_EQ(run({QStringLiteral("K240"), QStringLiteral("1.6"), QStringLiteral("A:B"),
                   path(QStringLiteral("y.dmp"))}),
              1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("y.dmp"))));
    // The drive name and the output path are left out here, which is a usage error and not a
    // refused drive.
    EXPECT_EQ(run({QStringLiteral("K240"), QStringLiteral("1.6")}), 2);
}

namespace {
struct DamagedCase
{
    // Describes the case in failure output and also becomes the test name, so it must stay unique
    // once its punctuation is replaced.
    const char *what;
    // Gets an intact dump and returns the damaged one. Cases that need a fault inside a correct
    // frame ignore the argument and build their own file.
    std::function<QByteArray(const QByteArray &good)> make;
    const char *logged; // part of the reason in the log
};

// GoogleTest finds this function by the argument type and prints the description instead of the
// raw bytes of the struct.
void PrintTo(const DamagedCase &c, std::ostream *os)
{
    *os << c.what;
}

// Works on its own copy, so the good dump stays intact; the position must lie inside the array. In
// the 59-byte dump, size - 6 is offset 53, the third byte of the value 1450. That is still body,
// which ends at 54, so the length stays right and only the checksum can reveal the change.
QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// The cases go roughly from the outside in: length and magic, checksum, version, texts, counts,
// then the model lookup. To add one, break a single thing and leave everything checked before it
// correct, otherwise an earlier reason is reported and the expected text is not found.
const DamagedCase kDamagedCases[] = {
    {"empty", [](const QByteArray &) { return QByteArray(); }, "the file is empty"},
    {"a model file", [](const QByteArray &) { return QByteArray(R"({"format": "Velmora drive model"})"); },
     "not a drive dump file"},
    {"half the magic", [](const QByteArray &good) { return good.left(5); }, "ends inside its header"},
    {"header only", [](const QByteArray &good) { return good.left(14); }, "ends inside its header"},
    {"last byte missing", [](const QByteArray &good) { return good.chopped(1); }, "the file is truncated"},
    {"one byte too many", [](const QByteArray &good) { return QByteArray(good).append('x'); }, "1 bytes after its end"},
    {"a changed value", [](const QByteArray &good) { return withByte(good, good.size() - 6, 'Z'); },
     "checksum does not match"},
    {"a changed checksum",
     [](const QByteArray &good) { return withByte(good, good.size() - 1, char(good.back() ^ 1)); },
     "checksum does not match"},
    {"format version 2", [](const QByteArray &) { return DumpBuilder::drive().file(2); },
     "made by a newer version of the plug-in"},
    {"format version 0", [](const QByteArray &) { return DumpBuilder::drive().file(0); }, "does not exist"},
    {"a text past the end", [](const QByteArray &) { return DumpBuilder().text("K240").u16(500).raw("1.6").file(); },
     "runs past the end"},
    {"an empty model", [](const QByteArray &) { return DumpBuilder().text("").file(); }, "the model is empty"},
    {"a name that is not UTF-8", [](const QByteArray &) { return DumpBuilder::drive("K240", "Pump\xff").file(); },
     "not valid UTF-8"},
    {"a drive name with a colon", [](const QByteArray &) { return DumpBuilder::drive("K240", "Line:1").file(); },
     "the drive name \"Line:1\" holds one of the characters /*?<>|\"\\:"},
    {"a drive name of 101 characters",
     [](const QByteArray &) { return DumpBuilder::drive("K240", QByteArray(101, 'x')).file(); },
     "the drive name is longer than 100 characters"},
    {"a drive name of blanks", [](const QByteArray &) { return DumpBuilder::drive("K240", " \t ").file(); },
     "the drive name is blank"},
    {"a drive name holding U+0000",
     [](const QByteArray &) { return DumpBuilder::drive("K240", QByteArray("nul\0x", 5)).file(); },
     "the drive name holds a control character"},
    {"a drive name with a line break", [](const QByteArray &) { return DumpBuilder::drive("K240", "Line\n2").file(); },
     "the drive name holds a control character"},
    {"65535 groups in a few bytes",
     [](const QByteArray &) { return DumpBuilder().text("K240").text("1.6").text("P").u16(0xFFFF).file(); },
     "65535 groups cannot fit"},
    {"four billion values",
     [](const QByteArray &) {
         // The largest count the field can hold, with no data behind it. The reader has to refuse
         // it from the bytes left, before it tries to read or reserve that many values.
         return DumpBuilder().text("K240").text("1.6").text("P").u16(1).text("Motor").u32(0xFFFFFFFF).file();
     },
     "4294967295 values in group \"Motor\" cannot fit"},
    {"ten values in twenty bytes",
     [](const QByteArray &) {
         // A value takes at least six bytes, two for the length of its name and four for the
         // number. Ten values need 60 bytes or more, and only 20 follow.
         return DumpBuilder()
             .text("K240")
             .text("1.6")
             .text("P")
             .u16(1)
             .text("Motor")
             .u32(10)
             .raw("twenty bytes of data")
             .file();
     },
     "10 values in group \"Motor\" cannot fit"},
    {"a value cut short",
     [](const QByteArray &) {
         // One value is announced and nine bytes follow, enough for the minimum of six, so the
         // count is accepted. The name uses seven of them, which leaves two bytes where the number
         // needs four.
         return DumpBuilder()
             .text("K240")
             .text("1.6")
             .text("P")
             .u16(1)
             .text("Motor")
             .u32(1)
             .text("P1.03")
             .u16(7)
             .file();
     },
     "ends inside a number"},
    {"bytes after the last group", [](const QByteArray &) { return DumpBuilder::drive().raw("xyz").file(); },
     "3 bytes follow the last group"},
    {"an unknown model", [](const QByteArray &) { return DumpBuilder::drive("K999").file(); },
     "drive model K999 1.6 is not installed"},
    {"larger than 16 MiB",
     [](const QByteArray &good) { return QByteArray(good).append(QByteArray(16 * 1024 * 1024, '\0')); },
     "larger than 16777216 bytes"},
};

// The fixture already derives from a test class, so the parameter comes from the interface alone
// and not from TestWithParam, which would bring in a second test base.
class DamagedDumpTest : public DriveDumpTest, public ::testing::WithParamInterface<DamagedCase>
{
};
} // namespace

TEST_F(DriveDumpTest, TheReasonIsGivenInTheInterfaceLanguage)
{
    services->SetKoreanInterface(true);
    const QString file = path(QStringLiteral("bad.dmp"));
    write(file, DumpBuilder().text("").file());
    EXPECT_EQ(creator->CreateDriveFromDump(file), nullptr);
    EXPECT_EQ(creator->GetDumpError(), QStringLiteral("모델이(가) 비어 있습니다"));

    write(file, DumpBuilder::drive("K999").file());
    EXPECT_EQ(creator->CreateDriveFromDump(file), nullptr);
    EXPECT_EQ(creator->GetDumpError(), QStringLiteral("드라이브 모델 K999 1.6이(가) 설치되어 있지 않습니다"));

    // The explicit length keeps the zero byte in the name; without it the array would end at
    // "nul".
    write(file, DumpBuilder::drive("K240", QByteArray("nul\0", 4)).file());
    EXPECT_EQ(creator->CreateDriveFromDump(file), nullptr);
    EXPECT_EQ(creator->GetDumpError(), QStringLiteral("드라이브 이름에 제어 문자(줄 바꿈, U+0000 등)가 있습니다"));
}

TEST_F(DriveDumpTest, AMissingFileIsRefusedWithItsReason)
{
    LogCapture log;
    EXPECT_EQ(creator->CreateDriveFromDump(path(QStringLiteral("none.dmp"))), nullptr);
    EXPECT_TRUE(log.text().contains(QStringLiteral("none.dmp"))) << qPrintable(log.text());
}

// What is no regular file is refused before it is opened: a FIFO would
// block the open, a device would never end.
TEST_F(DriveDumpTest, WhatIsNoRegularFileIsRefusedBeforeReading)
{
    const struct
    {
        const char *what;
        // Returns whether the object could be made, so a failed preparation is not taken for a
        // refusal by the import.
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"a FIFO", [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"a link to the zero device", [](const QString &at) { return QFile::link(QStringLiteral("/dev/zero"), at); }},
        {"a folder", [](const QString &at) { return QDir().mkdir(at); }},
    };
    for (const auto &c : cases) {
        // Each case gets its own path, such as "a_FIFO", because the objects stay in the folder
        // until the fixture is gone.
        const QString file = path(QString::fromUtf8(c.what).replace(u' ', u'_'));
        ASSERT_TRUE(c.make(file)) << c.what;
        EXPECT_EQ(creator->CreateDriveFromDump(file), nullptr) << c.what;
        EXPECT_EQ(creator->GetDumpError(),
                  QStringLiteral("it is not a regular file (a folder, a device, a pipe or a socket)"))
            << c.what;
    }
}

TEST_P(DamagedDumpTest, GivesNoDriveAndLogsTheReason)
{
    const QByteArray good = DumpBuilder::drive().file();
    write(path(QStringLiteral("good.dmp")), good);
    // The undamaged file must import first. Only then can the refusal below be put down to the
    // damage, and the empty error shows that a success leaves no reason behind.
    ASSERT_NE(keep(creator->CreateDriveFromDump(path(QStringLiteral("good.dmp")))), nullptr);
    EXPECT_EQ(creator->GetDumpError(), QString());

    const QString file = path(QStringLiteral("bad.dmp"));
    write(file, GetParam().make(good));
    // Started after the good import, so the log holds only what the damaged file caused.
    LogCapture log;
    EXPECT_EQ(creator->CreateDriveFromDump(file), nullptr);
    EXPECT_TRUE(log.text().contains(QString::fromUtf8(GetParam().logged))) << qPrintable(log.text());
    EXPECT_TRUE(log.text().contains(file)) << qPrintable(log.text());
    // The same reason, without the path, for the user.
    EXPECT_TRUE(creator->GetDumpError().contains(QString::fromUtf8(GetParam().logged)))
        << qPrintable(creator->GetDumpError());
    EXPECT_FALSE(creator->GetDumpError().contains(file));
}

// Test names may hold only letters, digits and underscores, so every other character is replaced:
// "a drive name holding U+0000" ends in "U_0000". The cast is needed because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedDumpTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<DamagedCase> &info) {
                             std::string name;
                             for (const char *c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The fuzzer starts from these files, and frames a body the same way; one
// that no longer reads as its name says would send it down the wrong paths.
TEST(DriveDumpReader, FuzzSeedsReadAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/drive_dump"));
    const QStringList names = seeds.entryList(QDir::Files);
    // A missing or empty folder would otherwise let the loop run zero times and the test pass.
    ASSERT_FALSE(names.isEmpty());
    // The reader gets its error texts through a callback, here from the English string table in
    // the build output. The table is captured by reference and has to outlive the readers.
    const QMap<unsigned, QString> texts = Utils::ReadStringTable(TestEnvironment::binDir()
                                                                 + QStringLiteral("/velmora-strings/en"));
    for (const QString &name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        // A new reader for each seed keeps the error printed on failure tied to that file.
        CDriveDumpReader reader([&texts](PluginStringId id) { return texts.value(id); });
        const bool read =
            reader.Parse(bytes.startsWith("VMDRVDMP") ? bytes : DumpBuilder().raw(bytes).file()).has_value();
        // The prefix decides in both directions: a seed named "ok-" must parse, and one without it
        // must be refused.
        EXPECT_EQ(read, name.startsWith(QStringLiteral("ok-")))
            << name.toStdString() << ": " << reader.GetError().toStdString();
    }
}
