/*
 * Checks host text and reads numeric link options so that an out-of-range number gives way to its
 * default. A host made only of numbers and dots is judged as an IPv4 address; other text must
 * match the host name or the IPv6 pattern.
 */
#include "ConnectionDefaults.h"

#include "pellux/AppOptions.h"

#include <QRegularExpression>
#include <QStringList>

namespace ConnectionDefaults {
namespace {
bool isIPv4(const QStringList &parts)
{
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool isNumber = false;
        // toUInt runs before isNumber is read, so an empty part, as in "10..0.1", is refused here
        // too.
        if (part.size() > 3 || part.toUInt(&isNumber) > 255 || !isNumber)
            return false;
    }
    return true;
}

bool isAllDigits(const QStringList &parts)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (const QString &part : parts) {
        if (!digits.match(part).hasMatch())
            return false;
    }
    return true;
}
} // namespace

bool IsValidHost(const QString &host)
{
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    static const QRegularExpression ipv6(QStringLiteral("^(?=.*:.*:)[0-9A-Fa-f:.]{2,45}$"));
    const QStringList parts = host.split(u'.');
    // Numbers only, it is meant as an address and must be one.
    if (isAllDigits(parts))
        return isIPv4(parts);
    return name.match(host).hasMatch() || ipv6.match(host).hasMatch();
}

quint32 Stored(const Opt::Number &option, Range range)
{
    // Falls back instead of clamping: a stored port of 70000 gives 502, not 65535.
    const quint32 value = CAppOptions::GetInstance().Get(option);
    return value < range.minimum || value > range.maximum ? option.defaultValue : value;
}

} // namespace ConnectionDefaults
