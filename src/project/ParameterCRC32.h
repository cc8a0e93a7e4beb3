#pragma once

#include "project/Parameter.h"

// The checked block with a CRC (reflected generator 0xD5828281, see Crc32.h)
// instead of the additive checksum. The workspace container frames its body with it.
class CParameterCRC32 : public CParameter
{
public:
    using CParameter::CParameter;
    ~CParameterCRC32() override;

    std::unique_ptr<CParameter> NewInstance() const override;
    quint32 ComputeChecksum(const quint8 *pData, int nLength, quint8 *pOut, int nOutSize) override;
};
