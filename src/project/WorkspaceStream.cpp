#include "project/WorkspaceStream.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "project/Crc32.h"
#include "project/PageBuffer.h"
#include "project/Parameter.h"
#include "project/WorkspaceFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcWorkspaceStream, "torvane.parameter.stream")

namespace {
constexpr qint64 kBlockOverhead = CParameter::kHeaderSize + CParameter::kTrailerSize;
// Small enough to stay in the processor's cache between the read and the CRC.
constexpr qint64 kPiece = qint64(256) << 10;
// What parsing reads ahead at least: most bodies' entry headers at once.
constexpr qint64 kParseAhead = qint64(64) << 10;

[[noreturn]] void throwEndOfFile(const QString &path)
{
    throw CArchiveException(CArchiveException::endOfFile, path);
}

// Exactly n bytes at the file's position.
void readFully(QFile &file, char *out, qint64 n, const QString &path)
{
    while (n > 0) {
        const qint64 got = file.read(out, std::min(n, kPiece));
        if (got < 0)
            CFileException::ThrowOsError(EIO, path);
        if (got == 0)
            throwEndOfFile(path); // the file shrank while it was read
        out += got;
        n -= got;
    }
}

bool isAllZero(const char *data, qint64 n)
{
    return std::all_of(data, data + n, [](char c) { return c == 0; });
}
} // namespace

// The bytes ahead of the reading position, read from the file as parsing
// needs them and never beyond the limit. Consumed bytes pass the CRC once it
// counts.
class CWorkspaceStream::Window
{
public:
    Window(QFile &file, const QString &path, qint64 limit) : m_file(file), m_path(path), m_unread(limit) {}

    // Runs parse on an archive over the bytes ahead, reading more while it
    // runs out of them and the limit allows; consumes what it read.
    template<typename Parse> auto parse(Parse &&parse)
    {
        for (;;) {
            CArchive archive(QByteArrayView(m_bytes.constData() + m_start, available()), m_path);
            try {
                auto result = parse(archive);
                consume(available() - archive.remaining());
                return result;
            } catch (const CArchiveException &e) {
                if (e.m_cause != CArchiveException::endOfFile || m_unread == 0)
                    throw;
            }
            fill(std::max<qint64>(available(), kParseAhead));
        }
    }

    // The next n bytes into out, or only through the CRC when out is null.
    void read(char *out, qint64 n)
    {
        pass(n, out, [](const char *, qint64) {});
    }

    // True when the next n bytes are all zero; consumes them.
    bool skipZeros(qint64 n)
    {
        bool zero = true;
        pass(n, nullptr, [&zero](const char *piece, qint64 size) { zero = zero && isAllZero(piece, size); });
        return zero;
    }

    // Bytes before the limit not yet consumed.
    qint64 remaining() const { return available() + m_unread; }
    // Moves the limit to n bytes ahead; bytes read beyond it are dropped.
    void limitTo(qint64 n)
    {
        if (n < available())
            m_bytes.resize(m_start + qsizetype(n));
        m_unread = n - available();
    }
    void startCrc()
    {
        m_counting = true;
        m_crc = 0;
    }
    quint32 crc() const { return m_crc; }

private:
    qsizetype available() const { return m_bytes.size() - m_start; }

    void fill(qint64 want)
    {
        want = std::min(want, m_unread);
        m_bytes.remove(0, m_start);
        m_start = 0;
        const qsizetype old = m_bytes.size();
        m_bytes.resize(old + qsizetype(want));
        readFully(m_file, m_bytes.data() + old, want, m_path);
        m_unread -= want;
    }

    void count(const char *data, qint64 n)
    {
        if (m_counting)
            m_crc = Crc32::update(m_crc, data, std::size_t(n));
    }

    void consume(qsizetype n)
    {
        count(m_bytes.constData() + m_start, n);
        m_start += n;
        if (m_start == m_bytes.size()) {
            m_bytes.resize(0);
            m_start = 0;
        }
    }

    // The next n bytes piece by piece, each to inspect, into out or the scratch piece.
    template<typename Inspect> void pass(qint64 n, char *out, Inspect &&inspect)
    {
        if (n > remaining())
            throwEndOfFile(m_path);
        const qsizetype ahead = qsizetype(std::min<qint64>(n, available()));
        inspect(m_bytes.constData() + m_start, ahead);
        if (out) {
            std::memcpy(out, m_bytes.constData() + m_start, size_t(ahead));
            out += ahead;
        }
        consume(ahead);
        for (n -= ahead; n > 0;) {
            const qint64 size = std::min(n, kPiece);
            char *piece = out ? out : scratch();
            readFully(m_file, piece, size, m_path);
            m_unread -= size;
            inspect(piece, size);
            count(piece, size);
            if (out)
                out += size;
            n -= size;
        }
    }

    char *scratch()
    {
        if (!m_scratch)
            m_scratch.emplace(size_t(kPiece));
        return m_scratch->data();
    }

    QFile &m_file;
    QString m_path;
    qint64 m_unread; // bytes before the limit still in the file
    QByteArray m_bytes;
    qsizetype m_start = 0; // first byte of m_bytes not yet consumed
    std::optional<PageBuffer> m_scratch;
    bool m_counting = false;
    quint32 m_crc = 0;
};

CWorkspaceStream::CWorkspaceStream(QFile &file, const QString &path) : m_file(file), m_path(path) {}

CWorkspaceStream::~CWorkspaceStream() = default;

int CWorkspaceStream::Read(IWorkspaceEntrySink &sink)
{
    const qint64 fileSize = m_file.size();
    m_pWindow = std::make_unique<Window>(m_file, m_path, fileSize);
    Window &window = *m_pWindow;
    if (const int kind = ReadHeader())
        return kind;
    const qint64 blockStart = fileSize - window.remaining();
    const qint64 length = window.remaining();
    if (length < kBlockOverhead || length > CParameter::kMaxLength)
        return CWorkspaceFile::errorDamaged;
    const auto [head, declared] = window.parse([](CArchive &a) {
        const quint32 code = a.ReadDWord();
        return std::pair(code, a.ReadDWord());
    });
    const qint64 payload = length - kBlockOverhead;
    // The foot code is the last whole word of the block.
    const quint32 foot = WordAt(blockStart + (length & ~qint64(3)) - 4);
    if (head != CParameter::kHeadCode || declared != quint64(payload) || foot != CParameter::kFootCode) {
        const bool zeroHead = head == 0 && declared == 0;
        if (zeroHead && window.skipZeros(length - CParameter::kHeaderSize))
            return CWorkspaceFile::errorNone; // valid, but it frames no body
        qCDebug(lcWorkspaceStream, head != CParameter::kHeadCode  ? "Missing HEAD CODE!!"
                                   : declared != quint64(payload) ? "Parameter size mismatch!!"
                                                                  : "Missing FOOT CODE!!");
        return CWorkspaceFile::errorDamaged;
    }
    window.limitTo(payload);
    window.startCrc();
    std::exception_ptr failure;
    int plain = 1;
    try {
        plain = ReadBody(sink);
    } catch (...) {
        failure = std::current_exception();
    }
    window.read(nullptr, window.remaining());
    if (window.crc() != WordAt(blockStart + length - CParameter::kTrailerSize)) {
        qCDebug(lcWorkspaceStream, "Parameter corrupted! BCC mismatch!!");
        return CWorkspaceFile::errorDamaged;
    }
    if (failure)
        std::rethrow_exception(failure);
    return plain ? CWorkspaceFile::errorNone : CWorkspaceFile::errorDamaged;
}

int CWorkspaceStream::ReadHeader()
{
    return m_pWindow->parse([](CArchive &a) {
        if (a.ReadWord() != CWorkspaceFile::kMagic || a.ReadString() != CWorkspaceFile::HeaderText())
            return int(CWorkspaceFile::errorNotWorkspace);
        // Compared as signed: values with the top bit set pass.
        if (static_cast<qint32>(a.ReadDWord()) > static_cast<qint32>(CWorkspaceFile::kVersion))
            return int(CWorkspaceFile::errorNewerVersion);
        return int(CWorkspaceFile::errorNone);
    });
}

int CWorkspaceStream::ReadBody(IWorkspaceEntrySink &sink)
{
    Window &window = *m_pWindow;
    const quint32 count = window.parse([](CArchive &a) {
        a.ReadString(); // reserved
        return a.ReadDWord();
    });
    // Every entry takes at least nine bytes, so a large count ends at the end of the payload.
    for (quint32 i = 0; i < count; ++i) {
        struct Head
        {
            QString name;
            quint32 type;
            quint32 size;
        };
        const Head entry = window.parse([](CArchive &a) {
            Head h;
            h.name = a.ReadString();
            h.type = a.ReadDWord();
            h.size = a.ReadDWord();
            return h;
        });
        if (entry.size > window.remaining())
            throwEndOfFile(m_path);
        if (!CWorkspaceFile::IsPlainEntryName(entry.name))
            return 0;
        if (entry.type == CWorkspaceFile::kSkippedEntryType) {
            window.read(sink.BeginSkippedEntry(entry.name, entry.size), entry.size);
            sink.EndSkippedEntry();
            continue;
        }
        window.read(sink.BeginEntry(entry.name, entry.size), entry.size);
        sink.EndEntry();
    }
    return 1;
}

quint32 CWorkspaceStream::WordAt(qint64 offset) const
{
    char bytes[4];
    const qint64 reading = m_file.pos();
    if (!m_file.seek(offset))
        CFileException::ThrowOsError(EIO, m_path);
    readFully(m_file, bytes, 4, m_path);
    if (!m_file.seek(reading))
        CFileException::ThrowOsError(EIO, m_path);
    return qFromLittleEndian<quint32>(bytes);
}
