#pragma once

#include "framework/AppOptionKeys.h"

#include <QString>

// What a new drive link starts with: the address of the drive's gateway, the
// unit on it and how long to wait for an answer. Kept in the program's
// options, each with the range a link can use.
namespace ConnectionDefaults {

struct Range
{
    quint32 minimum;
    quint32 maximum;
};

inline const Opt::Text kHost{QStringLiteral("Velmora.Host"), QStringLiteral("127.0.0.1")};
inline const Opt::Number kPort{QStringLiteral("Velmora.Port"), 502};
inline const Opt::Number kUnitId{QStringLiteral("Velmora.UnitId"), 1};
inline const Opt::Number kTimeout{QStringLiteral("Velmora.Timeout"), 1000}; // milliseconds

inline constexpr Range kPortRange{1, 65535};
inline constexpr Range kUnitIdRange{1, 247};
inline constexpr Range kTimeoutRange{100, 60000};

// A host name (letters, digits, '-' and '.', at most 253 characters) or an
// IPv4 or IPv6 address.
bool IsValidHost(const QString &host);
// The stored value, or the default when the stored one lies outside the range.
quint32 Stored(const Opt::Number &option, Range range);

} // namespace ConnectionDefaults
