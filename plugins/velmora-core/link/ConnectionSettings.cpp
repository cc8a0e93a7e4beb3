#include "link/ConnectionSettings.h"

#include "host/Contract.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"

#include <QHostAddress>

namespace {
// A setting: its entry in a drive's group and the option of its default.
struct Field
{
    const char16_t *name;
    int ConnectionSettings::*member;
    const Opt::Number *option;
};

constexpr char16_t kSerialPort[] = u"SerialPort";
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
} // namespace

const QString ConnectionSettings::kGroupName = QString::fromUtf16(kConnectionSettingsGroup);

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
        settings.*field.member = int(options.Get(*field.option));
    const QHostAddress host(options.Get(PluginOpt::kLinkHost));
    if (host.protocol() == QAbstractSocket::IPv4Protocol)
        settings.host = host.toIPv4Address();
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
           && parity >= NoParity && parity <= OddParity && (stopBits == 1 || stopBits == 2)
           && (dataBits == 7 || dataBits == 8) && timeoutMs > 0 && timeoutMs <= 60000 && retries >= 0 && retries <= 10
           && pauseMs >= 0 && pauseMs <= kMaxPauseMs;
}
