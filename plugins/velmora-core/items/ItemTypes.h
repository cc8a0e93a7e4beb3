#pragma once

#include "host/Contract.h"

#include <QString>

// Type keys of the plug-in's items; a stored tree names them, so they never change.
namespace ItemTypes {
inline constexpr char16_t kRoot[] = u"ROOT#{5B0E3C41-7A2D-4F6B-9C8E-1D4A6F2B7E90}";
inline constexpr char16_t kProject[] = u"PROJECT#{A3F1C8D2-4B6E-4E7A-8F19-2C5D7B9E0A14}";
inline constexpr const char16_t *kDrive = kDriveTypeKey;
inline constexpr char16_t kParameterGroup[] = u"GROUP#{E7C24B9A-1F3D-4A8C-B6E5-9D0F2A7C3B58}";

// The key as one string that every item of its type shares: a copy of its
// forty-odd characters in each item was a tenth of a large tree's memory.
template<const char16_t *Key> const QString &Shared()
{
    static const QString text = QString::fromUtf16(Key);
    return text;
}
} // namespace ItemTypes
