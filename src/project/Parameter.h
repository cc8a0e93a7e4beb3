#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <climits>
#include <memory>

// A run of bytes framed so that a reader can tell whether it got exactly what
// the writer wrote. Layout (32-bit little-endian words):
//   0      head code 0x44414548 ("HEAD")
//   4      N = payload length rounded up to a multiple of 4
//   8      payload, then 0..3 zero bytes up to N
//   8+N    checksum over the N bytes at offset 8 (padding included)
//   12+N   foot code 0x544F4F46 ("FOOT")
// The block is N + GetOverhead() bytes long. This class uses a wrapping 32-bit
// sum of words (the "BCC"); CParameterCRC32 uses a CRC instead.
//
// Writing:  CParameterCRC32 block; block.Build(payload);  then store block.Block().
// Reading:  CParameterCRC32 block; block.SetBlock(bytes);
//           if (block.IsValid()) payload = block.Payload();   // N bytes, padding included
// While m_bAcceptZero is set, an empty or all-zero block counts as valid too; its
// Payload() is then zero bytes (none when it is shorter than the overhead).
// Failures are results only; the reason goes to the "torvane.parameter" debug log.
// Allocation failures, and blocks longer than an int can count, throw CMemoryException;
// a negative length or a null source with a length throws CInvalidArgException.
class CParameter
{
public:
    static constexpr quint32 kHeadCode = 0x44414548;
    static constexpr quint32 kFootCode = 0x544F4F46;
    // What GetHeaderSize and GetTrailerSize give, for readers that frame a
    // block without an object; a block's length is an int.
    static constexpr int kHeaderSize = 8;
    static constexpr int kTrailerSize = 8;
    static constexpr qint64 kMaxLength = INT_MAX;

    CParameter();
    // Takes a copy of a received block (same as SetBlock); nothing is checked yet.
    CParameter(const char *pBlock, qsizetype nLength);
    CParameter(const CParameter &) = delete;
    CParameter &operator=(const CParameter &) = delete;

    // Frees the block and sets m_nLength to 0.
    virtual ~CParameter();
    // A new, empty block object of the same kind (length 0, m_bAcceptZero 1).
    virtual std::unique_ptr<CParameter> NewInstance() const;
    // Checks head code, size word, foot code and checksum of a block (see IsValid).
    // Returns 1 when all hold, otherwise 0 with one debug line naming the first failure.
    virtual int Verify(const quint8 *pBlock, int nLength);
    // Checksum of pData[0..nLength); the little-endian word goes to pOut (at most
    // nOutSize bytes of it) and is also returned.
    virtual quint32 ComputeChecksum(const quint8 *pData, int nLength, quint8 *pOut, int nOutSize);
    // ComputeChecksum into the 4 bytes at pOut.
    virtual void WriteChecksum(const quint8 *pData, int nLength, quint8 *pOut);
    // 1 when the checksum of the data equals the little-endian word at pExpected.
    virtual int CheckChecksum(const quint8 *pData, int nLength, const quint8 *pExpected);
    virtual quint32 GetHeadCode() const;
    virtual quint32 GetFootCode() const;
    virtual int GetHeaderSize() const;
    virtual int GetTrailerSize() const;
    virtual int GetOverhead() const;

    // Replaces the block with one that frames pSource[0..n).
    void Build(const quint8 *pSource, int n);
    // 1 when the held block is all zero bytes (and m_bAcceptZero is set) or passes Verify.
    int IsValid();

    // Byte-array forms of the above, for the container and the tools.
    void Build(const QByteArray &payload);
    // Replaces the held block with a copy of received bytes.
    void SetBlock(const char *pBlock, qsizetype nLength);
    void SetBlock(const QByteArray &block) { SetBlock(block.constData(), block.size()); }
    // The whole block (m_nLength bytes).
    QByteArray Block() const;
    // The m_nLength - GetOverhead() bytes after the header (padding included);
    // empty when the block is shorter than the overhead. Call after IsValid().
    QByteArray Payload() const;

    int m_nLength = 0;                 // length of the block in bytes (0 when empty)
    std::unique_ptr<quint8[]> m_pData; // the block, owned
    int m_bAcceptZero = 1;             // nonzero: a block of zero bytes only is valid

protected:
    // Puts the little-endian checksum word (at most nOutSize bytes of it) at pOut; returns it.
    static quint32 StoreChecksum(quint32 value, quint8 *pOut, int nOutSize);

private:
    void Free();
};
