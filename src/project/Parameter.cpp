/*
 * Frames a payload with head, size, checksum and foot words, and checks such a block when it comes
 * back. Build and SetBlock fill a fresh buffer and move it into m_pData only when the copy is
 * done, so an exception leaves the old block intact. SetBlock accepts any content; IsValid judges
 * it afterwards. Writing and checking both reach the checksum through the virtual ComputeChecksum,
 * so overriding that one method changes both sides together. m_pData and m_nLength must change as
 * a pair, since the readers take their bounds from m_nLength.
 */
#include "project/Parameter.h"

#include "framework/Exceptions.h"
#include "project/AdditiveChecksum.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

Q_LOGGING_CATEGORY(lcParameter, "torvane.parameter")

namespace {
quint32 wordAt(const quint8 *p)
{
    quint32 w;
    // Copied instead of read through a cast, because p need not be aligned for a 32-bit word.
    std::memcpy(&w, p, sizeof w);
    return qFromLittleEndian(w);
}

void putWord(quint8 *p, quint32 value)
{
    qToLittleEndian(value, p);
}

int lastWordOffset(int length)
{
    // A block of 24 bytes has its last word at 20. Lengths below 4 would give a negative offset,
    // so callers make sure of the overhead first.
    return (length & ~3) - 4;
}

std::unique_ptr<quint8[]> allocateZeroed(qsizetype length)
{
    if (length < 0 || length > INT_MAX)
        throw CMemoryException();
    try {
        // The trailing parentheses zero the array; Build relies on that for its padding bytes.
        return std::unique_ptr<quint8[]>(new quint8[static_cast<std::size_t>(length)]());
    } catch (const std::bad_alloc &) {
        throw CMemoryException();
    }
}
} // namespace

CParameter::CParameter() = default;

CParameter::CParameter(const char *pBlock, qsizetype nLength)
{
    SetBlock(pBlock, nLength);
}

CParameter::~CParameter()
{
    Free();
}

std::unique_ptr<CParameter> CParameter::NewInstance() const
{
    return std::make_unique<CParameter>();
}

int CParameter::Verify(const quint8 *pBlock, int nLength)
{
    // Guards callers other than IsValid: nothing below may read outside the block.
    if (!pBlock || nLength < GetOverhead()) {
        qCDebug(lcParameter, "Parameter size mismatch!!");
        return 0;
    }
    if (wordAt(pBlock) != GetHeadCode()) {
        qCDebug(lcParameter, "Missing HEAD CODE!!");
        return 0;
    }
    // The guard at the top keeps this difference from going negative, so the cast cannot turn it
    // into a huge size.
    if (static_cast<quint32>(nLength - GetOverhead()) != wordAt(pBlock + 4)) {
        qCDebug(lcParameter, "Parameter size mismatch!!");
        return 0;
    }
    if (wordAt(pBlock + lastWordOffset(nLength)) != GetFootCode()) {
        qCDebug(lcParameter, "Missing FOOT CODE!!");
        return 0;
    }
    if (!CheckChecksum(pBlock + GetHeaderSize(), nLength - GetOverhead(), pBlock + nLength - GetTrailerSize())) {
        qCDebug(lcParameter, "Parameter corrupted! BCC mismatch!!");
        return 0;
    }
    return 1;
}

quint32 CParameter::ComputeChecksum(const quint8 *pData, int nLength, quint8 *pOut, int nOutSize)
{
    // Null or empty data counts as 0 without calling compute.
    const quint32 sum = pData && nLength > 0 ? AdditiveChecksum::compute(pData, static_cast<std::size_t>(nLength)) : 0;
    return StoreChecksum(sum, pOut, nOutSize);
}

void CParameter::WriteChecksum(const quint8 *pData, int nLength, quint8 *pOut)
{
    ComputeChecksum(pData, nLength, pOut, 4);
}

int CParameter::CheckChecksum(const quint8 *pData, int nLength, const quint8 *pExpected)
{
    quint8 actual[4] = {};
    ComputeChecksum(pData, nLength, actual, sizeof actual);
    return wordAt(actual) == wordAt(pExpected) ? 1 : 0;
}

quint32 CParameter::GetHeadCode() const
{
    return kHeadCode;
}

quint32 CParameter::GetFootCode() const
{
    return kFootCode;
}

int CParameter::GetHeaderSize() const
{
    return kHeaderSize;
}

int CParameter::GetTrailerSize() const
{
    return kTrailerSize;
}

int CParameter::GetOverhead() const
{
    return GetHeaderSize() + GetTrailerSize();
}

void CParameter::Build(const quint8 *pSource, int n)
{
    if (n < 0 || (n > 0 && !pSource))
        throw CInvalidArgException();
    // The new block is filled before the old one goes, so pSource may point into it.
    const qsizetype length = GetOverhead() + ((static_cast<qsizetype>(n) + 3) & ~qsizetype(3));
    // For n = 5 the payload is rounded up to 8 and the length is 24; n = 0 gives a bare frame of
    // 16 bytes.
    std::unique_ptr<quint8[]> data = allocateZeroed(length);
    if (n > 0)
        std::memcpy(data.get() + GetHeaderSize(), pSource, static_cast<std::size_t>(n));
    m_pData = std::move(data);
    m_nLength = static_cast<int>(length);
    putWord(m_pData.get(), GetHeadCode());
    putWord(m_pData.get() + 4, static_cast<quint32>(m_nLength - GetOverhead()));
    putWord(m_pData.get() + lastWordOffset(m_nLength), GetFootCode());
    // The checksum covers the padding too, so this must follow the copy. In the 24-byte example it
    // runs over bytes 8 to 15 and is stored at 16, just before the foot code at 20.
    WriteChecksum(m_pData.get() + GetHeaderSize(), m_nLength - GetOverhead(),
                  m_pData.get() + m_nLength - GetTrailerSize());
}

int CParameter::IsValid()
{
    const quint8 *begin = m_pData.get();
    // This has to come before the length test, which would refuse an empty or short zero block.
    // Without a buffer the range is empty, and all_of is true for it.
    if (m_bAcceptZero && std::all_of(begin, begin + (begin ? m_nLength : 0), [](quint8 b) { return b == 0; }))
        return 1;
    if (m_nLength < GetOverhead())
        return 0;
    return Verify(m_pData.get(), m_nLength);
}

void CParameter::Build(const QByteArray &payload)
{
    // Tested before the cast to int below, which could otherwise cut the size down to a wrong
    // value.
    if (payload.size() > INT_MAX)
        throw CMemoryException();
    Build(reinterpret_cast<const quint8 *>(payload.constData()), static_cast<int>(payload.size()));
}

void CParameter::SetBlock(const char *pBlock, qsizetype nLength)
{
    if (nLength < 0 || (nLength > 0 && !pBlock))
        throw CInvalidArgException();
    std::unique_ptr<quint8[]> data = allocateZeroed(nLength);
    if (nLength > 0)
        std::memcpy(data.get(), pBlock, static_cast<std::size_t>(nLength));
    // The copy is complete by now, so pBlock may point into the block being replaced.
    m_pData = std::move(data);
    m_nLength = static_cast<int>(nLength);
}

QByteArray CParameter::Block() const
{
    return QByteArray(reinterpret_cast<const char *>(m_pData.get()), m_pData ? m_nLength : 0);
}

QByteArray CParameter::Payload() const
{
    // Only the length is tested here, not the codes or the checksum.
    if (!m_pData || m_nLength < GetOverhead())
        return {};
    return QByteArray(reinterpret_cast<const char *>(m_pData.get()) + GetHeaderSize(), m_nLength - GetOverhead());
}

quint32 CParameter::StoreChecksum(quint32 value, quint8 *pOut, int nOutSize)
{
    // A null pOut is allowed for callers that want just the return value. With nOutSize 2, the
    // value 0x11223344 stores 44 33, the low bytes first; bytes beyond the fourth stay untouched.
    if (pOut && nOutSize > 0) {
        quint8 word[4];
        putWord(word, value);
        std::memcpy(pOut, word, static_cast<std::size_t>(std::min(nOutSize, 4)));
    }
    return value;
}

void CParameter::Free()
{
    m_pData.reset();
    m_nLength = 0;
}
