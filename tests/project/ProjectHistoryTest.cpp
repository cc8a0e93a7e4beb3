/*
 * Checks how a project's history is stored and kept small, and how the changes between two saved
 * trees are found. The entry tests build a history in memory, pass it through HistoryEntry::Write
 * and Read, and compare the result; other cases alter the bytes and expect an error result and an
 * emptied history. The history tests cover folding old saves to a size bound and looking up
 * snapshots and saves by drive. The journal test compares two XML trees and expects an exact,
 * ordered list of changes. The last test reads seed files from the source tree, so it needs that
 * directory at run time.
 */
#include "project/Crc32.h"
#include "project/HistoryEntry.h"
#include "project/ProjectHistory.h"
#include "project/ProjectJournal.h"

#include "support/SampleRecord.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Gives fixed UTC times, so runs don't depend on the clock. Each minute adds 60,000 ms to the
// base, so at(2) is 120,000 ms after at(0) and a larger argument is a later save.
QDateTime at(int minutes)
{
    return QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL + minutes * 60'000LL).toUTC();
}

// Builds an ordinary, unfolded save. The braces fill the members by position, so reordering the
// members of JournalEntry would break this helper.
JournalEntry save(int minutes, std::vector<JournalChange> changes)
{
    return {at(minutes), QStringLiteral("jmin"), {}, 0, std::move(changes)};
}

// The shared fixture: two snapshots, then two saves with the older one first. Other tests rely on
// its details: the counts per drive, and Fan's version move being the very last change written.
CProjectHistory sampleHistory()
{
    CProjectHistory history;
    history.snapshots.push_back({QStringLiteral("as commissioned"), QStringLiteral("after the start-up\nline 4"),
                                 QStringLiteral("jmin"), at(0), QStringLiteral("Pump"), QByteArray("<tree/>", 7)});
    // Covers the empty cases in one snapshot: no note, no drive and no tree, along with text
    // outside ASCII.
    history.snapshots.push_back({QStringLiteral("factory"), {}, QStringLiteral("한국"), at(1), {}, QByteArray()});
    history.journal.push_back(save(2, {{JournalChange::value, QStringLiteral("Pump"), QStringLiteral("Basic/P0.01"),
                                        QStringLiteral("5000"), QStringLiteral("5200")}}));
    history.journal.push_back(
        save(3,
             {{JournalChange::driveRenamed, QStringLiteral("Belt"), {}, QStringLiteral("Pump"), QStringLiteral("Belt")},
              {JournalChange::versionMoved, QStringLiteral("Fan"), {}, QStringLiteral("1.5"), QStringLiteral("1.6")}}));
    return history;
}

// A body framed as a valid writer frames it, so that only the parser can refuse it.
QByteArray framed(const QByteArray &body, quint32 version = HistoryEntry::kFirstVersion)
{
    // The header is little-endian 32-bit words: magic at 0, version at 4, body length at 8, CRC at
    // 12. The body follows directly after it.
    QByteArray bytes(HistoryEntry::kHeaderSize, '\0');
    qToLittleEndian(HistoryEntry::kMagic, bytes.data());
    qToLittleEndian(version, bytes.data() + 4);
    qToLittleEndian(quint32(body.size()), bytes.data() + 8);
    // The checksum covers the body alone. That is why a test can change the version word and still
    // have a matching CRC.
    qToLittleEndian(Crc32::compute(body.data(), std::size_t(body.size())), bytes.data() + 12);
    return bytes + body;
}

// A record dated after both sample saves. The test that corrupts a record's bytes needs its second
// value to carry the detail "exception 03", because it searches for the start of that text.
CommissioningRecord sampleRecord()
{
    return SampleWriteRecord(at(5));
}

} // namespace

TEST(HistoryEntryTest, TheLinksReadsAndWritesReadBackWithTheirConnection)
{
    CProjectHistory history;
    const QString connection = QStringLiteral("RTU /dev/ttyUSB0 unit 3");
    history.journal.push_back(
        save(1, {{JournalChange::linkRead, QStringLiteral("Pump"), connection, {}, QStringLiteral("212")},
                 {JournalChange::linkWritten, QStringLiteral("Pump"), connection, {}, QStringLiteral("2")}}));
    CProjectHistory read;
    ASSERT_EQ(HistoryEntry::Read(HistoryEntry::Write(history), read), HistoryEntry::ReadResult::ok);
    EXPECT_EQ(read, history);
    EXPECT_EQ(read.SavesOf(QStringLiteral("Pump")).size(), 1u) << "a transfer names its drive";
}

TEST(HistoryEntryTest, WhatIsWrittenReadsBackTheSame)
{
    const CProjectHistory history = sampleHistory();
    CProjectHistory read;
    ASSERT_EQ(HistoryEntry::Read(HistoryEntry::Write(history), read), HistoryEntry::ReadResult::ok);
    EXPECT_EQ(read, history);
    EXPECT_EQ(read.snapshots.at(0).time, at(0));
    // Writing again must give identical bytes, which would also show a difference that operator==
    // doesn't compare.
    EXPECT_EQ(HistoryEntry::Write(read), HistoryEntry::Write(history));
}

// Records need the second layout; a history without them keeps the first,
// which older readers add to.
TEST(HistoryEntryTest, CommissioningRecordsReadBackAndOnlyThemTakeTheNewerLayout)
{
    // The version word sits at offset 4. The writer picks it from the content: the same sample
    // gets the first layout here and the records layout once a record is added.
    const QByteArray first = HistoryEntry::Write(sampleHistory());
    EXPECT_EQ(qFromLittleEndian<quint32>(first.constData() + 4), HistoryEntry::kFirstVersion);
    CProjectHistory history = sampleHistory();
    history.records.push_back(sampleRecord());
    const QByteArray bytes = HistoryEntry::Write(history);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), HistoryEntry::kRecordsVersion);
    CProjectHistory read;
    ASSERT_EQ(HistoryEntry::Read(bytes, read), HistoryEntry::ReadResult::ok);
    EXPECT_EQ(read, history);
    EXPECT_EQ(read.records.at(0).drives.at(0).values.at(1).detail, QStringLiteral("exception 03"));

    const QByteArray body = bytes.mid(HistoryEntry::kHeaderSize);
    // The last value's result, refused (2), before its detail; and the Fan's outcome, failed (2).
    QByteArray unknownResult = body;
    // The pattern is the result 2 as a little-endian word, the FF FE FF mark before a text, its
    // length 0x0c (12, as in "exception 03") and the first letter. The literal is split because
    // "\x0ce" would be read as one hex escape, and the size 9 is given because the pattern holds
    // zero bytes.
    const QByteArray refused("\x02\0\0\0\xff\xfe\xff\x0c"
                             "e",
                             9);
    const qsizetype result = unknownResult.indexOf(refused);
    ASSERT_GT(result, 0);
    // Changes the low byte only, so the word goes from 2 to 7. The CRC is computed afresh by
    // framed(), which leaves the unknown result as the one reason to refuse.
    unknownResult[result] = 7;
    CProjectHistory damaged;
    EXPECT_EQ(HistoryEntry::Read(framed(unknownResult, HistoryEntry::kRecordsVersion), damaged),
              HistoryEntry::ReadResult::damaged);
    EXPECT_TRUE(damaged.IsEmpty());
    EXPECT_EQ(HistoryEntry::Read(framed(body, HistoryEntry::kFirstVersion), damaged), HistoryEntry::ReadResult::damaged)
        << "the first layout ends after the journal";
}

TEST(HistoryEntryTest, ADamagedEntryIsReportedAndGivesNothing)
{
    const QByteArray good = HistoryEntry::Write(sampleHistory());
    // Returns a copy of the good entry with one 32-bit header word replaced, so the cases don't
    // affect each other.
    const auto patched = [&](qsizetype offset, quint32 word) {
        QByteArray bytes = good;
        qToLittleEndian(word, bytes.data() + offset);
        return bytes;
    };
    // Flips a single bit in the middle byte, which lies in the body, so the header's CRC no longer
    // matches.
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    // The length 0xFFFFFFF0 is chosen near the 32-bit limit: adding a 16-byte header to it in 32
    // bits would wrap to 0 and look small. A version above kVersion has its own result, so a
    // caller can tell a newer entry from a broken one.
    const struct
    {
        const char *what;
        QByteArray bytes;
        HistoryEntry::ReadResult result;
    } cases[] = {
        {"empty", QByteArray(), HistoryEntry::ReadResult::damaged},
        {"only the header, cut", good.left(10), HistoryEntry::ReadResult::damaged},
        {"truncated body", good.left(good.size() - 3), HistoryEntry::ReadResult::damaged},
        {"a byte more", good + '\0', HistoryEntry::ReadResult::damaged},
        {"bad CRC", patched(12, 0x12345678), HistoryEntry::ReadResult::damaged},
        {"flipped bit", flipped, HistoryEntry::ReadResult::damaged},
        {"huge length", patched(8, 0xFFFFFFF0), HistoryEntry::ReadResult::damaged},
        {"wrong magic", patched(0, 0x54534947), HistoryEntry::ReadResult::damaged},
        {"version 0", patched(4, 0), HistoryEntry::ReadResult::damaged},
        {"newer version", patched(4, HistoryEntry::kVersion + 1), HistoryEntry::ReadResult::newerVersion},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a filled history, so the emptiness check below proves that Read clears old
        // content on every failure, the newer version included.
        CProjectHistory read = sampleHistory();
        EXPECT_EQ(HistoryEntry::Read(c.bytes, read), c.result);
        EXPECT_TRUE(read.IsEmpty());
    }
}

TEST(HistoryEntryTest, ABodyThatPassesItsCrcButNotItsLayoutIsDamaged)
{
    const QByteArray body = HistoryEntry::Write(sampleHistory()).mid(HistoryEntry::kHeaderSize);
    // Confirms that the helper's frame matches the writer's. Without this, a wrong frame could be
    // the cause of the refusals below and the parser would go untested.
    EXPECT_EQ(framed(body), HistoryEntry::Write(sampleHistory())) << "the frame is the writer's";
    // The body opens with the number of snapshots, so overwriting its first four bytes claims over
    // four billion of them. The parser has to refuse this and not trust the count.
    QByteArray hugeCount = body;
    qToLittleEndian(quint32(0xFFFFFFFF), hugeCount.data());
    // The last change: the version move of Fan, its kind the DWORD 4 before the drive's name.
    QByteArray unknownKind = body;
    // Searches from the end for kind 4, the text mark, length 3 and "F" of Fan. As in the records
    // test, the literal is split to end the hex escape and is nine bytes long.
    const qsizetype kind = unknownKind.lastIndexOf(QByteArray("\x04\0\0\0\xff\xfe\xff\x03"
                                                              "F",
                                                              9));
    ASSERT_GT(kind, 0);
    unknownKind[kind] = 9;
    const struct
    {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"a count of snapshots far beyond the body", hugeCount},
        {"a change of an unknown kind", unknownKind},
        {"bytes after the journal", body + QByteArray(4, '\0')},
        {"a body cut inside a text", body.left(body.size() - 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CProjectHistory read;
        EXPECT_EQ(HistoryEntry::Read(framed(c.body), read), HistoryEntry::ReadResult::damaged);
        EXPECT_TRUE(read.IsEmpty());
    }
}

TEST(ProjectHistoryTest, TheBoundFoldsTheOldestSavesIntoOneStepAndKeepsEverySnapshotAndRecord)
{
    CProjectHistory history = sampleHistory();
    history.records.push_back(sampleRecord());
    // Adds forty later saves, at minutes 10 to 49, to the two in the sample, giving 42 in time
    // order with the oldest at the front.
    for (int i = 0; i < 40; ++i)
        history.journal.push_back(
            save(10 + i, {{JournalChange::value, QStringLiteral("Pump"), QStringLiteral("Basic/P0.%1").arg(i),
                           QString::number(i), QString::number(i + 1)}}));
    const CProjectHistory full = history;
    const qint64 whole = HistoryEntry::Write(full).size();
    // The bound is inclusive: a history whose written size equals it already fits.
    EXPECT_TRUE(history.FitInto(whole));
    EXPECT_EQ(history, full) << "what fits is left as it is";

    const qint64 bound = whole - 1000;
    ASSERT_TRUE(history.FitInto(bound));
    EXPECT_LE(HistoryEntry::Write(history).size(), bound);
    EXPECT_EQ(history.snapshots, full.snapshots);
    EXPECT_EQ(history.records, full.records);
    // Refers into the journal, so it may be used only until the next FitInto call rearranges the
    // entries.
    const JournalEntry &fold = history.journal.front();
    ASSERT_TRUE(fold.IsFolded());
    EXPECT_TRUE(fold.changes.empty());
    EXPECT_EQ(fold.time, full.journal.front().time) << "the fold starts with the oldest save";
    EXPECT_EQ(fold.foldedBefore, history.journal.at(1).time) << "and ends before the oldest kept one";
    // No save may be lost from the count. If ten were folded, the journal would hold the fold and
    // 32 saves, and 10 + 33 - 1 gives 42.
    EXPECT_EQ(fold.foldedSaves + history.journal.size() - 1, full.journal.size());
    // The kept saves are the newest, untouched.
    EXPECT_TRUE(std::equal(history.journal.begin() + 1, history.journal.end(),
                           full.journal.end() - qsizetype(history.journal.size() - 1)));

    // Failure doesn't leave the history unchanged: the journal is still folded as far as it can
    // be, down to two entries. The call also starts with a fold already at the front, which has to
    // be absorbed and not kept beside a new one.
    EXPECT_FALSE(history.FitInto(100)) << "the snapshots alone are above it";
    EXPECT_EQ(history.snapshots, full.snapshots);
    EXPECT_EQ(history.records, full.records);
    ASSERT_EQ(history.journal.size(), 2u) << "the newest save is never folded";
    EXPECT_EQ(history.journal.back(), full.journal.back());
}

TEST(ProjectHistoryTest, SnapshotsAreNamedPerDriveAndSavesListedNewestFirst)
{
    CProjectHistory history = sampleHistory();
    // A snapshot is found by name and drive together. An empty drive is a key of its own here and
    // doesn't match Pump's snapshot.
    EXPECT_NE(history.FindSnapshot(QStringLiteral("as commissioned"), QStringLiteral("Pump")), nullptr);
    EXPECT_EQ(history.FindSnapshot(QStringLiteral("as commissioned"), QString()), nullptr);
    // Renaming is refused when the new name is already taken for that drive, even by the snapshot
    // itself, and when it is empty.
    EXPECT_FALSE(history.RenameSnapshot(QStringLiteral("factory"), {}, QStringLiteral("factory")));
    EXPECT_FALSE(history.RenameSnapshot(QStringLiteral("factory"), {}, QString()));
    EXPECT_TRUE(history.RenameSnapshot(QStringLiteral("factory"), {}, QStringLiteral("as delivered")));
    EXPECT_NE(history.FindSnapshot(QStringLiteral("as delivered"), {}), nullptr);
    EXPECT_TRUE(history.DeleteSnapshot(QStringLiteral("as delivered"), {}));
    EXPECT_FALSE(history.DeleteSnapshot(QStringLiteral("as delivered"), {}));
    EXPECT_EQ(history.snapshots.size(), 1u);

    // Here an empty drive name means every save, unlike in the snapshot lookup. The result runs
    // against the journal's order, so the save at minute 3 comes first.
    const std::vector<const JournalEntry *> all = history.SavesOf({});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front()->time, at(3));
    // The rename is filed under the new name, Belt, and has Pump only as its earlier text. SavesOf
    // must therefore also match a rename's old name, or a drive's history would break off there.
    EXPECT_EQ(history.SavesOf(QStringLiteral("Pump")).size(), 2u) << "its edit and its rename";
    EXPECT_EQ(history.SavesOf(QStringLiteral("Fan")).size(), 1u);
    EXPECT_TRUE(history.SavesOf(QStringLiteral("Press")).empty());
}

namespace {
// Wraps ready-made drive items in one project. The text goes in unescaped, so the arguments must
// already be valid XML.
QByteArray tree(const QString &drives)
{
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<pellux-tree version=\"1\"><item type=\"R\" name=\"Projects\">"
                           "<item type=\"P\" name=\"Plant\">")
            + drives + QStringLiteral("</item></item></pellux-tree>"))
        .toUtf8();
}
// The nested group is the same in every drive, so it adds no difference of its own. The
// three-argument arg() substitutes in one pass, so percent signs inside the inserted values aren't
// expanded again.
QString drive(const QString &name, const QString &version, const QString &values)
{
    return QStringLiteral("<item type=\"D\" name=\"%1\"><value name=\"model\" value=\"K240\"/>"
                          "<value name=\"version\" value=\"%2\"/>%3<item type=\"G\" name=\"Basic\">"
                          "<value name=\"inner\" value=\"1\"/></item></item>")
        .arg(name, version, values);
}
// The group name becomes the prefix of a value's path in the journal: a change to the second value
// is reported as Basic/P0.01.
QString values(const QString &first, const QString &second)
{
    return QStringLiteral("<value name=\"group\" value=\"Basic\"/><value name=\"count\" value=\"2\"/>"
                          "<value name=\"P0.00\" value=\"%1\"/><value name=\"P0.01\" value=\"%2\"/>")
        .arg(first, second);
}
} // namespace

TEST(ProjectJournalTest, ChangesNameEveryValueDriveAndVersion)
{
    // Each drive shows one case. Pump and Belt differ only in name, which makes a rename; Fan
    // keeps its name but changes version and one value; Old and New differ in their values too, so
    // they count as a removal and an addition.
    const QByteArray before = tree(drive(QStringLiteral("Pump"), QStringLiteral("1.6"), values(u"0"_qs, u"5000"_qs))
                                   + drive(QStringLiteral("Fan"), QStringLiteral("1.5"), values(u"1"_qs, u"2"_qs))
                                   + drive(QStringLiteral("Old"), QStringLiteral("1.6"), values(u"7"_qs, u"7"_qs)));
    const QByteArray after = tree(drive(QStringLiteral("Belt"), QStringLiteral("1.6"), values(u"0"_qs, u"5000"_qs))
                                  + drive(QStringLiteral("Fan"), QStringLiteral("1.6"), values(u"1"_qs, u"3"_qs))
                                  + drive(QStringLiteral("New"), QStringLiteral("1.6"), values(u"0"_qs, u"0"_qs)));
    // The order is part of the check: changes to the drive present in both trees come first,
    // version before value, then the removed drive, then the renamed and the added one.
    const std::vector<JournalChange> expected{
        {JournalChange::versionMoved, u"Fan"_qs, {}, u"1.5"_qs, u"1.6"_qs},
        {JournalChange::value, u"Fan"_qs, u"Basic/P0.01"_qs, u"2"_qs, u"3"_qs},
        {JournalChange::driveRemoved, u"Old"_qs, {}, {}, {}},
        {JournalChange::driveRenamed, u"Belt"_qs, {}, u"Pump"_qs, u"Belt"_qs},
        {JournalChange::driveAdded, u"New"_qs, {}, {}, {}},
    };
    EXPECT_EQ(JournalChanges(before, after), expected);
    EXPECT_TRUE(JournalChanges(after, after).empty());
    // An empty earlier tree counts as a project without drives, so the one drive gives one change
    // and its version isn't reported separately.
    EXPECT_EQ(JournalChanges(QByteArray(), tree(drive(u"A"_qs, u"1.6"_qs, {}))).size(), 1u) << "a first save adds";
    // Input that can't be parsed on either side gives no changes instead of an error.
    EXPECT_TRUE(JournalChanges(QByteArray("<not xml"), QByteArray("\xff\xfe")).empty());
}

// The fuzzer's seeds are written by a second implementation of the layout
// (tests/fixtures/fuzz/make_seeds.py); their names say what reading them gives.
TEST(HistoryEntryTest, SeedEntriesReadAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/history_entry"));
    const QStringList names = seeds.entryList({QStringLiteral("ok-entry"), QStringLiteral("ok-records"),
                                               QStringLiteral("bad-*")},
                                              QDir::Files);
    // Guards against a missing or emptied directory, where the loop would run zero times and the
    // test would pass without checking anything.
    ASSERT_GE(names.size(), 7);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CProjectHistory history;
        const HistoryEntry::ReadResult result = HistoryEntry::Read(bytes, history);
        // Only this seed must give the newer-version result. For the other bad ones the check is
        // just that reading doesn't succeed.
        if (name == u"bad-version")
            EXPECT_EQ(result, HistoryEntry::ReadResult::newerVersion);
        else
            EXPECT_EQ(result == HistoryEntry::ReadResult::ok, name.startsWith(u"ok-"));
        if (result != HistoryEntry::ReadResult::ok)
            continue;
        ASSERT_EQ(history.snapshots.size(), 1u);
        EXPECT_EQ(history.snapshots[0].name, QStringLiteral("as commissioned"));
        EXPECT_TRUE(history.snapshots[0].tree.contains("P0.01"));
        ASSERT_EQ(history.journal.size(), 2u);
        // The first entry stands for three folded saves and ends where the next one begins, the
        // same rule that FitInto keeps.
        EXPECT_TRUE(history.journal[0].IsFolded());
        EXPECT_EQ(history.journal[0].foldedBefore, history.journal[1].time);
        EXPECT_EQ(history.journal[0].foldedSaves, 3u);
        ASSERT_EQ(history.journal[1].changes.size(), 2u);
        EXPECT_EQ(history.journal[1].changes[1].kind, JournalChange::versionMoved);
        EXPECT_EQ(history.records.size(), name == u"ok-records" ? 1u : 0u);
        if (!history.records.empty()) {
            const CommissioningRecord &record = history.records[0];
            EXPECT_EQ(record.kind, CommissioningRecord::writeAll);
            EXPECT_EQ(record.computer, QStringLiteral("bench-3"));
            ASSERT_EQ(record.drives.size(), 1u);
            EXPECT_EQ(record.drives[0].connection, QStringLiteral("10.0.0.7:502 unit 1"));
            ASSERT_EQ(record.drives[0].values.size(), 1u);
            EXPECT_EQ(record.drives[0].values[0].after, QStringLiteral("5200"));
            EXPECT_EQ(record.drives[0].values[0].result, CommissioningValue::confirmed);
        }
        // Reading then writing must restore the file exactly, header included. For the seed
        // without records this also requires the writer to stay with the older layout.
        EXPECT_EQ(HistoryEntry::Write(history), bytes) << "written back byte for byte";
    }
}
