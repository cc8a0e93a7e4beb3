// Reads the project history entry from arbitrary bytes. Input that begins with
// the magic "HIST" is the whole entry; any other input is a body that gets a
// valid header and CRC, so the fuzzer reaches the parser without guessing
// checksums. A history that is read must write back and read again the same,
// and the size bound must fold it without losing a snapshot.
#include "project/Crc32.h"
#include "project/HistoryEntry.h"
#include "project/ProjectHistory.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace {
QByteArray framed(QByteArrayView body)
{
    QByteArray bytes(HistoryEntry::kHeaderSize, '\0');
    qToLittleEndian(HistoryEntry::kMagic, bytes.data());
    qToLittleEndian(HistoryEntry::kVersion, bytes.data() + 4);
    qToLittleEndian(quint32(body.size()), bytes.data() + 8);
    qToLittleEndian(Crc32::compute(body.data(), std::size_t(body.size())), bytes.data() + 12);
    return bytes + body.toByteArray();
}

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const QByteArray entry = input.startsWith("HIST") ? input.toByteArray() : framed(input);
    CProjectHistory history;
    if (HistoryEntry::Read(entry, history) != HistoryEntry::ReadResult::ok) {
        check(history.IsEmpty());
        return 0;
    }
    const QByteArray written = HistoryEntry::Write(history);
    CProjectHistory again;
    check(HistoryEntry::Read(written, again) == HistoryEntry::ReadResult::ok);
    check(again == history);
    check(HistoryEntry::Write(again) == written);

    CProjectHistory bounded = history;
    if (bounded.FitInto(written.size() / 2))
        check(HistoryEntry::Write(bounded).size() <= written.size() / 2);
    check(bounded.snapshots == history.snapshots);
    check(bounded.journal.empty() || bounded.journal.back() == history.journal.back());
    return 0;
}
