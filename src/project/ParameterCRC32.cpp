/*
 * Replaces the additive sum with a CRC; the inherited Build and Verify pick it up through the
 * virtual ComputeChecksum, and the frame layout stays the same.
 */
#include "project/ParameterCRC32.h"

#include "project/Crc32.h"

CParameterCRC32::~CParameterCRC32() = default;

std::unique_ptr<CParameter> CParameterCRC32::NewInstance() const
{
    return std::make_unique<CParameterCRC32>();
}

quint32 CParameterCRC32::ComputeChecksum(const quint8 *pData, int nLength, quint8 *pOut, int nOutSize)
{
    const quint32 crc = pData && nLength > 0 ? Crc32::compute(pData, static_cast<std::size_t>(nLength)) : 0;
    return StoreChecksum(crc, pOut, nOutSize);
}
