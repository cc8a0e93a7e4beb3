// Reads texts from arbitrary bytes until the archive ends or refuses; every
// text read must write back and read again unchanged.
#include "framework/Archive.h"
#include "framework/Exceptions.h"

#include <cstddef>
#include <cstdint>

namespace {
void checkRoundTrip(const QString &text)
{
    CArchive out;
    out.WriteString(text);
    CArchive in(out.buffer());
    if (in.ReadString() != text || in.remaining() != 0)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CArchive archive(QByteArrayView(data, static_cast<qsizetype>(size)));
    try {
        while (archive.remaining() > 0) {
            const qsizetype before = archive.remaining();
            checkRoundTrip(archive.ReadString());
            if (archive.remaining() >= before)
                __builtin_trap(); // every text consumes at least its length byte
        }
    } catch (const CArchiveException &e) {
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::badIndex)
            __builtin_trap();
    }
    return 0;
}
