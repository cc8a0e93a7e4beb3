#include "link/ConnectionSettings.h"

#include "host/IDriveData.h"
#include "pellux/AppOptions.h"

#include <QHostAddress>

namespace {
struct Field
{
    const char16_t *name;
    int ConnectionSettings::*member;
};

constexpr char16_t kSerialPort[] = u"SerialPort";
constexpr Field kFields[] = {
    {u"Transport", &ConnectionSettings::transport}, {u"Port", &ConnectionSettings::port},
    {u"UnitId", &ConnectionSettings::unitId},       {kSerialPort, &ConnectionSettings::serialPort},
    {u"BaudRate", &ConnectionSettings::baudRate},   {u"Parity", &ConnectionSettings::parity},
    {u"StopBits", &ConnectionSettings::stopBits},   {u"TimeOut", &ConnectionSettings::timeoutMs},
    {u"Retries", &ConnectionSettings::retries},
};
constexpr char16_t kHost[] = u"Host";
// Option keys of the defaults; the host as text.
constexpr char16_t kOptionPrefix[] = u"Drive.Link.";
constexpr char16_t kHostOption[] = u"Drive.Link.Host";
constexpr char16_t kSerialDeviceOption[] = u"Drive.Link.SerialDevice";

QString optionKey(const Field &field)
{
    return QString::fromUtf16(kOptionPrefix) + QString::fromUtf16(field.name);
}
} // namespace

const QString ConnectionSettings::kGroupName = QStringLiteral("DRIVE:CONNECTION_SETTINGS");

ConnectionSettings ConnectionSettings::FromGroup(const IPropertyGroup *group, const ConnectionSettings &defaults)
{
    ConnectionSettings settings = defaults;
    if (!group)
        return settings;
    for (const Field &field : kFields)
        settings.*field.member = group->GetInt(QString::fromUtf16(field.name), defaults.*field.member);
    settings.host = quint32(group->GetInt(QString::fromUtf16(kHost), int(defaults.host)));
    // A drive's own port number means what it always meant.
    if (group->GetNames().contains(QString::fromUtf16(kSerialPort)))
        settings.serialDevice.clear();
    return settings;
}

void ConnectionSettings::Store(IPropertyGroup &group) const
{
    for (const Field &field : kFields)
        group.SetInt(QString::fromUtf16(field.name), this->*field.member);
    group.SetInt(QString::fromUtf16(kHost), int(host));
}

ConnectionSettings ConnectionSettings::Defaults(const CAppOptions &options)
{
    ConnectionSettings settings;
    for (const Field &field : kFields)
        settings.*field.member = int(options.GetOpt(optionKey(field), quint32(settings.*field.member)));
    const QHostAddress host(options.GetOptStr(QString::fromUtf16(kHostOption), settings.HostText()));
    if (host.protocol() == QAbstractSocket::IPv4Protocol)
        settings.host = host.toIPv4Address();
    settings.serialDevice = options.GetOptStr(QString::fromUtf16(kSerialDeviceOption), QString());
    return settings;
}

void ConnectionSettings::StoreDefaults(CAppOptions &options, const ConnectionSettings &settings)
{
    for (const Field &field : kFields)
        options.SetOpt(optionKey(field), quint32(settings.*field.member));
    options.SetOptStr(QString::fromUtf16(kHostOption), settings.HostText());
    options.SetOptStr(QString::fromUtf16(kSerialDeviceOption), settings.serialDevice);
}

QString ConnectionSettings::HostText() const
{
    return QHostAddress(host).toString();
}

QString ConnectionSettings::SerialPortName() const
{
    return serialDevice.isEmpty() ? QStringLiteral("/dev/ttyUSB%1").arg(serialPort) : serialDevice;
}

bool ConnectionSettings::IsUsable() const
{
    // On a serial line 0 is the broadcast, which no drive answers, and 248 up are reserved.
    const bool unitUsable = transport == Rtu ? unitId >= 1 && unitId <= 247 : unitId >= 0 && unitId <= 255;
    const bool portUsable = transport == Rtu || (port > 0 && port <= 0xFFFF);
    return (transport == Tcp || transport == Rtu) && portUsable && unitUsable && serialPort >= 0 && baudRate > 0
           && parity >= NoParity && parity <= OddParity && (stopBits == 1 || stopBits == 2) && timeoutMs > 0
           && timeoutMs <= 60000 && retries >= 0 && retries <= 10;
}
