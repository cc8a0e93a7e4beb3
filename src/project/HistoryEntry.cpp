/*
 * Turns a project history into the bytes of one container entry and back. Write builds the body
 * first, then puts it behind a header of four words: magic, layout version, body size and checksum
 * of the body. Read tests the header in that order before it parses anything, and empties the
 * history again when parsing fails. The write and read helpers come in pairs that must name the
 * same fields in the same order, because the body carries no field tags.
 */
#include "project/HistoryEntry.h"

#include "framework/Archive.h"
#include "project/Crc32.h"
#include "project/ProjectHistory.h"

#include <QtEndian>

#include <limits>
#include <new>

namespace {

constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

void writeTime(CArchive &out, const QDateTime &time)
{
    // An invalid time is stored as the smallest number, which no clock gives.
    out.WriteQWord(static_cast<quint64>(time.isValid() ? time.toMSecsSinceEpoch() : kNoTime));
}

// The number counts milliseconds from the UTC epoch, so the same instant comes back in UTC
// whatever zone the written time had. kNoTime gives an invalid QDateTime again.
QDateTime readTime(CArchive &in)
{
    const auto ms = static_cast<qint64>(in.ReadQWord());
    return ms == kNoTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms).toUTC();
}

void writeSnapshot(CArchive &out, const Snapshot &s)
{
    out.WriteString(s.name);
    out.WriteString(s.note);
    out.WriteString(s.user);
    writeTime(out, s.time);
    out.WriteString(s.drive);
    // The tree is raw bytes with no end mark, so its length goes first; readSnapshot needs it to
    // know where the tree stops.
    out.WriteDWord(static_cast<quint32>(s.tree.size()));
    out.WriteBytes(s.tree);
}

Snapshot readSnapshot(CArchive &in)
{
    Snapshot s;
    s.name = in.ReadString();
    s.note = in.ReadString();
    s.user = in.ReadString();
    s.time = readTime(in);
    s.drive = in.ReadString();
    // The inner call takes the length, the outer one that many bytes.
    s.tree = in.ReadBytes(in.ReadDWord()).toByteArray();
    return s;
}

void writeEntry(CArchive &out, const JournalEntry &e)
{
    writeTime(out, e.time);
    out.WriteString(e.user);
    writeTime(out, e.foldedBefore);
    out.WriteDWord(e.foldedSaves);
    out.WriteDWord(static_cast<quint32>(e.changes.size()));
    for (const JournalChange &c : e.changes) {
        out.WriteDWord(c.kind);
        out.WriteString(c.drive);
        out.WriteString(c.key);
        out.WriteString(c.before);
        out.WriteString(c.after);
    }
}

// Refuses a number above last, the highest enumerator the caller knows, so the cast at the call
// yields a named value. An enumerator added at the end of an enum must also become the last passed
// here, or entries that hold it are written but refused on reading.
quint32 readEnum(CArchive &in, quint32 last)
{
    const quint32 value = in.ReadDWord();
    if (value > last)
        throw CArchiveException(CArchiveException::badSchema);
    return value;
}

JournalEntry readEntry(CArchive &in)
{
    JournalEntry e;
    e.time = readTime(in);
    e.user = in.ReadString();
    e.foldedBefore = readTime(in);
    e.foldedSaves = in.ReadDWord();
    // Every change takes at least 20 bytes, so a large count ends at the end of the body.
    for (quint32 n = in.ReadDWord(); n > 0; --n) {
        JournalChange c;
        c.kind = static_cast<JournalChange::Kind>(readEnum(in, JournalChange::linkWritten));
        c.drive = in.ReadString();
        c.key = in.ReadString();
        c.before = in.ReadString();
        c.after = in.ReadString();
        e.changes.push_back(std::move(c));
    }
    return e;
}

void writeRecord(CArchive &out, const CommissioningRecord &record)
{
    out.WriteDWord(record.kind);
    writeTime(out, record.time);
    out.WriteString(record.user);
    out.WriteString(record.computer);
    out.WriteDWord(static_cast<quint32>(record.drives.size()));
    for (const CommissioningDrive &drive : record.drives) {
        out.WriteString(drive.drive);
        out.WriteString(drive.connection);
        out.WriteString(drive.model);
        out.WriteString(drive.version);
        out.WriteDWord(drive.outcome);
        out.WriteString(drive.detail);
        out.WriteDWord(static_cast<quint32>(drive.values.size()));
        for (const CommissioningValue &value : drive.values) {
            out.WriteString(value.key);
            out.WriteString(value.before);
            out.WriteString(value.after);
            out.WriteDWord(value.result);
            out.WriteString(value.detail);
        }
    }
}

// Every count is bounded by the body: each element takes bytes, so a large
// count ends at the end of the body.
CommissioningRecord readRecord(CArchive &in)
{
    CommissioningRecord record;
    record.kind = static_cast<CommissioningRecord::Kind>(readEnum(in, CommissioningRecord::writeAll));
    record.time = readTime(in);
    record.user = in.ReadString();
    record.computer = in.ReadString();
    for (quint32 n = in.ReadDWord(); n > 0; --n) {
        CommissioningDrive drive;
        drive.drive = in.ReadString();
        drive.connection = in.ReadString();
        drive.model = in.ReadString();
        drive.version = in.ReadString();
        drive.outcome = static_cast<CommissioningDrive::Outcome>(readEnum(in, CommissioningDrive::unconfirmed));
        drive.detail = in.ReadString();
        for (quint32 v = in.ReadDWord(); v > 0; --v) {
            CommissioningValue value;
            value.key = in.ReadString();
            value.before = in.ReadString();
            value.after = in.ReadString();
            value.result = static_cast<CommissioningValue::Result>(readEnum(in, CommissioningValue::notSent));
            value.detail = in.ReadString();
            drive.values.push_back(std::move(value));
        }
        record.drives.push_back(std::move(drive));
    }
    return record;
}

// Appends to history as it goes, so an exception leaves it partly filled; Read clears it then.
void readBody(QByteArrayView body, quint32 version, CProjectHistory &history)
{
    CArchive in(body);
    for (quint32 n = in.ReadDWord(); n > 0; --n)
        history.snapshots.push_back(readSnapshot(in));
    for (quint32 n = in.ReadDWord(); n > 0; --n)
        history.journal.push_back(readEntry(in));
    // A body of the first layout ends after the journal. Looking for a third count there would run
    // past its end and make a good entry unreadable.
    if (version >= HistoryEntry::kRecordsVersion) {
        for (quint32 n = in.ReadDWord(); n > 0; --n)
            history.records.push_back(readRecord(in));
    }
    // Bytes left over show that the body is not laid out as its version says, even though its
    // checksum matched.
    if (in.remaining() != 0)
        throw CArchiveException(CArchiveException::badSchema);
}

// The caller makes sure that four bytes stand at offset; Read does so with its test against
// kHeaderSize.
quint32 wordAt(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace

namespace HistoryEntry {

QByteArray Write(const CProjectHistory &history)
{
    CArchive body;
    body.WriteDWord(static_cast<quint32>(history.snapshots.size()));
    for (const Snapshot &s : history.snapshots)
        writeSnapshot(body, s);
    body.WriteDWord(static_cast<quint32>(history.journal.size()));
    for (const JournalEntry &e : history.journal)
        writeEntry(body, e);
    // The count of records is written just when there are some, in step with the version word
    // below. A zero count in a first-layout body would be left over in readBody, and the entry
    // would be refused.
    if (!history.records.empty()) {
        body.WriteDWord(static_cast<quint32>(history.records.size()));
        for (const CommissioningRecord &record : history.records)
            writeRecord(body, record);
    }
    CArchive out;
    out.WriteDWord(kMagic);
    out.WriteDWord(history.records.empty() ? kFirstVersion : kRecordsVersion);
    out.WriteDWord(static_cast<quint32>(body.buffer().size()));
    out.WriteDWord(Crc32::compute(body.buffer().data(), std::size_t(body.buffer().size())));
    out.WriteBytes(body.buffer());
    return out.buffer();
}

ReadResult Read(QByteArrayView bytes, CProjectHistory &history)
{
    // Emptied first, so that the early returns below leave no old history behind.
    history = CProjectHistory();
    if (bytes.size() < kHeaderSize || wordAt(bytes, 0) != kMagic)
        return ReadResult::damaged;
    const quint32 version = wordAt(bytes, 4);
    // The version is tested before size and checksum, so a newer entry is reported as newer even
    // if the rest of its header means something else.
    if (version > kVersion)
        return ReadResult::newerVersion;
    if (version == 0)
        return ReadResult::damaged;
    const QByteArrayView body = bytes.sliced(kHeaderSize);
    // The size word must match to the byte: an entry of 40 bytes has a body of 24, and any other
    // number means damage. The comparison is made in 64 bits, so a body beyond 4 GiB cannot match
    // by wrapping round.
    if (wordAt(bytes, 8) != quint64(body.size())
        || wordAt(bytes, 12) != Crc32::compute(body.data(), std::size_t(body.size())))
        return ReadResult::damaged;
    try {
        readBody(body, version, history);
        return ReadResult::ok;
    } catch (const CArchiveException &) {
    } catch (const std::bad_alloc &) {
    }
    // The exception may have come after some snapshots or journal entries were already added.
    history = CProjectHistory();
    return ReadResult::damaged;
}

} // namespace HistoryEntry
