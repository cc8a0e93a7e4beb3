/*
 * Moves connection settings between three places: a drive's property group, the application's
 * options and the struct in memory. One table of fields drives the integers through all of them,
 * while the host and the serial device travel as packed texts beside the integers that older
 * projects hold. Reading starts from the defaults and lets the group's entries override them; a
 * packed text takes precedence over its older integer. Reading checks no ranges of the integer
 * fields, so IsUsable has to be asked before a link is opened with the result.
 */
#include "link/ConnectionSettings.h"

#include "host/Contract.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {
// A setting: its entry in a drive's group and the option of its default.
struct Field
{
    const char16_t *name;
    int ConnectionSettings::*member;
    const Opt::Number *option;
};

constexpr char16_t kSerialPort[] = u"SerialPort";
constexpr char16_t kNumberedPort[] = u"/dev/ttyUSB%1";
// FromGroup, Store, Defaults and StoreDefaults all walk this table, so a new integer setting needs
// a row here to be kept at all. Its range belongs in IsUsable.
constexpr Field kFields[] = {
    {u"Transport", &ConnectionSettings::transport, &PluginOpt::kLinkTransport},
    {u"Port", &ConnectionSettings::port, &PluginOpt::kLinkPort},
    {u"UnitId", &ConnectionSettings::unitId, &PluginOpt::kLinkUnitId},
    {kSerialPort, &ConnectionSettings::serialPort, &PluginOpt::kLinkSerialPort},
    {u"BaudRate", &ConnectionSettings::baudRate, &PluginOpt::kLinkBaudRate},
    {u"Parity", &ConnectionSettings::parity, &PluginOpt::kLinkParity},
    {u"StopBits", &ConnectionSettings::stopBits, &PluginOpt::kLinkStopBits},
    {u"TimeOut", &ConnectionSettings::timeoutMs, &PluginOpt::kLinkTimeOutMs},
    {u"Retries", &ConnectionSettings::retries, &PluginOpt::kLinkRetries},
    {u"Pause", &ConnectionSettings::pauseMs, &PluginOpt::kLinkPauseMs},
    {u"DataBits", &ConnectionSettings::dataBits, &PluginOpt::kLinkDataBits},
};
constexpr char16_t kHost[] = u"Host";

// The group keeps integers only, so a text is kept as its UTF-8 bytes, four
// to an entry, after its length in bytes.
struct PackedText
{
    const char16_t *length;
    const char16_t *chunk; // with the entry's index for %1
    int maxBytes;
};
constexpr PackedText kHostName{u"HostNameLength", u"HostName%1", ConnectionSettings::kMaxHostLength};
constexpr PackedText kSerialDevice{u"SerialDeviceLength", u"SerialDevice%1", ConnectionSettings::kMaxSerialPortLength};

QString chunkName(const PackedText &text, int index)
{
    return QString::fromUtf16(text.chunk).arg(index);
}

QString readText(const IPropertyGroup &group, const PackedText &text)
{
    const int length = group.GetInt(QString::fromUtf16(text.length), 0);
    // A missing, negative or oversized length counts as no text, which also bounds the loop below
    // when the project is damaged.
    if (length <= 0 || length > text.maxBytes)
        return {};
    QByteArray bytes;
    // Whole entries are read and the padding is cut afterwards: a length of 9 reads entries 0 to
    // 2, which is 12 bytes, and truncate drops the last 3.
    for (int index = 0; index * 4 < length; ++index) {
        // Unsigned, because an entry whose first byte is 0x80 or more comes back as a negative
        // integer.
        const auto chunk = quint32(group.GetInt(chunkName(text, index), 0));
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((chunk >> shift) & 0xFF));
    }
    bytes.truncate(length);
    return QString::fromUtf8(bytes);
}

void storeText(IPropertyGroup &group, const PackedText &text, const QString &value)
{
    // Cut to the limit readText accepts; with a greater length stored, the whole text would be
    // ignored on reading.
    const QByteArray bytes = value.toUtf8().left(text.maxBytes);
    // The length alone says how much is valid. After a shorter text, entries left from a longer
    // one stay in the group but are not read, and length 0 means no text.
    group.SetInt(QString::fromUtf16(text.length), int(bytes.size()));
    for (int index = 0; index * 4 < bytes.size(); ++index) {
        quint32 chunk = 0;
        for (int offset = 0; offset < 4; ++offset) {
            const int at = index * 4 + offset;
            // The first byte goes to the top: "COM3" becomes 0x434F4D33. Missing bytes are filled
            // with zeros, so the last entry of "COM10" is 0x30000000.
            chunk = (chunk << 8) | (at < bytes.size() ? quint8(bytes[at]) : 0u);
        }
        group.SetInt(chunkName(text, index), int(chunk));
    }
}

bool isHostNameLabel(const QString &label)
{
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    // Compared with the ASCII ranges on purpose: QChar's own letter test would also let accented
    // letters through.
    return std::all_of(label.begin(), label.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}
} // namespace

const QString ConnectionSettings::kGroupName = QString::fromUtf16(kConnectionSettingsGroup);

ConnectionSettings ConnectionSettings::FromGroup(const IPropertyGroup *group, const ConnectionSettings &defaults)
{
    ConnectionSettings settings = defaults;
    if (!group)
        return settings;
    for (const Field &field : kFields)
        settings.*field.member = group->GetInt(QString::fromUtf16(field.name), defaults.*field.member);
    if (const QString name = readText(*group, kHostName); !name.isEmpty())
        settings.host = name;
    else if (group->GetNames().contains(QString::fromUtf16(kHost)))
        settings.host = QHostAddress(quint32(group->GetInt(QString::fromUtf16(kHost), 0))).toString();
    // A drive's own port number means what it always meant, unless the
    // drive holds a device path too.
    if (const QString device = readText(*group, kSerialDevice); !device.isEmpty())
        settings.serialDevice = device;
    else if (group->GetNames().contains(QString::fromUtf16(kSerialPort)))
        settings.serialDevice.clear();
    return settings;
}

void ConnectionSettings::Store(IPropertyGroup &group) const
{
    for (const Field &field : kFields)
        group.SetInt(QString::fromUtf16(field.name), this->*field.member);
    // Older versions read the integer; a name or an IPv6 address leaves it as it was.
    if (const QHostAddress address(host); address.protocol() == QAbstractSocket::IPv4Protocol)
        group.SetInt(QString::fromUtf16(kHost), int(address.toIPv4Address()));
    // Written for an IPv4 address too. FromGroup takes this text first, so an integer left from an
    // earlier address cannot override a newer name.
    storeText(group, kHostName, host);
    storeText(group, kSerialDevice, serialDevice);
}

ConnectionSettings ConnectionSettings::Defaults(const CAppOptions &options)
{
    ConnectionSettings settings;
    for (const Field &field : kFields)
        settings.*field.member = int(options.Get(*field.option));
    // An option text that is no usable host leaves the struct's built-in address in place.
    if (const QString host = options.Get(PluginOpt::kLinkHost).trimmed(); IsHostUsable(host))
        settings.host = host;
    settings.serialDevice = options.Get(PluginOpt::kLinkSerialDevice);
    return settings;
}

void ConnectionSettings::StoreDefaults(CAppOptions &options, const ConnectionSettings &settings)
{
    for (const Field &field : kFields)
        options.Set(*field.option, quint32(settings.*field.member));
    options.Set(PluginOpt::kLinkHost, settings.HostText());
    options.Set(PluginOpt::kLinkSerialDevice, settings.serialDevice);
}

QString ConnectionSettings::HostText() const
{
    return host;
}

bool ConnectionSettings::IsHostUsable(const QString &host)
{
    const QHostAddress address(host);
    // Addresses are accepted before the name rules, which would refuse the colons of an IPv6
    // address.
    if (address.protocol() == QAbstractSocket::IPv4Protocol || address.protocol() == QAbstractSocket::IPv6Protocol)
        return true;
    // Characters are counted here, but a name that passes the label check is pure ASCII, so the
    // count equals its UTF-8 bytes.
    if (host.isEmpty() || host.size() > kMaxHostLength)
        return false;
    const QStringList labels = host.split(u'.');
    // A name whose labels are all digits is a malformed IPv4 address.
    const bool numeric = std::all_of(labels.begin(), labels.end(), [](const QString &label) {
        return std::all_of(label.begin(), label.end(), [](QChar c) { return c.isDigit(); });
    });
    return !numeric && std::all_of(labels.begin(), labels.end(), isHostNameLabel);
}

QString ConnectionSettings::SerialPortName() const
{
    // The path wins whenever it is set; the number counts only while serialDevice is empty.
    return serialDevice.isEmpty() ? QString::fromUtf16(kNumberedPort).arg(serialPort) : serialDevice;
}

void ConnectionSettings::SetSerialPortName(const QString &name)
{
    // Older versions read /dev/ttyUSBn from the number alone.
    static const QRegularExpression kNumbered(QStringLiteral("^/dev/ttyUSB(0|[1-9][0-9]{0,5})$"));
    // "/dev/ttyUSB3" becomes number 3 with no path. "/dev/ttyUSB03" does not match and stays a
    // path, since the number 3 would give back a different name. Six digits at most keep toInt
    // within range.
    if (const QRegularExpressionMatch numbered = kNumbered.match(name); numbered.hasMatch()) {
        serialPort = numbered.captured(1).toInt();
        serialDevice.clear();
        return;
    }
    // serialPort keeps its previous number, which has no effect while the path is set.
    serialDevice = name;
}

bool ConnectionSettings::IsSerialPortUsable(const QString &name)
{
    if (name.isEmpty() || name != name.trimmed() || name.toUtf8().size() > kMaxSerialPortLength)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool ConnectionSettings::IsUsable() const
{
    // On a serial line 0 is the broadcast, which no drive answers, and 248 up are reserved.
    const bool unitUsable = transport == Rtu ? unitId >= 1 && unitId <= 247 : unitId >= 0 && unitId <= 255;
    // Port and host are judged for TCP only, so leftovers in them do not block a serial line. Baud
    // rate, parity, stop bits and data bits are checked for both transports.
    const bool portUsable = transport == Rtu || (port > 0 && port <= 0xFFFF);
    const bool hostUsable = transport == Rtu || IsHostUsable(host);
    // SerialPortName is checked rather than serialDevice, because an empty serialDevice is valid
    // and stands for the numbered port.
    const bool serialUsable = serialPort >= 0 && (transport == Tcp || IsSerialPortUsable(SerialPortName()));
    return (transport == Tcp || transport == Rtu) && portUsable && hostUsable && unitUsable && serialUsable
           && baudRate > 0 && parity >= NoParity && parity <= OddParity && (stopBits == 1 || stopBits == 2)
           && (dataBits == 7 || dataBits == 8) && timeoutMs > 0 && timeoutMs <= 60000 && retries >= 0 && retries <= 10
           && pauseMs >= 0 && pauseMs <= kMaxPauseMs;
}
