#pragma once

#include "model/PluginOptionKeys.h"

#include <QString>

class CAppOptions;
class IPropertyGroup;

// How a drive is reached, kept as integers in the drive's property group
// kConnectionSettingsGroup, texts as their packed UTF-8 bytes. The host is a
// name or an IPv4/IPv6 address; an IPv4 address is also kept as the integer
// older projects hold. The serial port is any device path; /dev/ttyUSBn is
// kept as the number n older projects hold. Unset, each holds its option's
// default.
struct ConnectionSettings
{
    enum Transport { Tcp = 0, Rtu = 1 };
    enum Parity { NoParity = 0, EvenParity = 1, OddParity = 2 };

    int transport = int(PluginOpt::kLinkTransport.defaultValue);
    QString host = QStringLiteral("127.0.0.1"); // PluginOpt::kLinkHost's default
    int port = int(PluginOpt::kLinkPort.defaultValue);
    int unitId = int(PluginOpt::kLinkUnitId.defaultValue);
    int serialPort = int(PluginOpt::kLinkSerialPort.defaultValue);
    // Any serial device by its path (/dev/ttyACM0, /dev/serial/by-id/...,
    // COM3); empty for /dev/ttyUSB<serialPort>.
    QString serialDevice;
    int baudRate = int(PluginOpt::kLinkBaudRate.defaultValue);
    int parity = int(PluginOpt::kLinkParity.defaultValue);
    int stopBits = int(PluginOpt::kLinkStopBits.defaultValue);
    int dataBits = int(PluginOpt::kLinkDataBits.defaultValue);
    int timeoutMs = int(PluginOpt::kLinkTimeOutMs.defaultValue);
    int retries = int(PluginOpt::kLinkRetries.defaultValue);
    int pauseMs = int(PluginOpt::kLinkPauseMs.defaultValue); // kMaxPauseMs at most
    static constexpr int kMaxPauseMs = 10000;
    static constexpr int kMaxHostLength = 253;       // bytes of UTF-8
    static constexpr int kMaxSerialPortLength = 255; // bytes of UTF-8

    static const QString kGroupName;

    // The option page's defaults for drives that have no settings of their own.
    static ConnectionSettings Defaults(const CAppOptions &options);
    static void StoreDefaults(CAppOptions &options, const ConnectionSettings &settings);

    // Values missing from the group keep the defaults given.
    static ConnectionSettings FromGroup(const IPropertyGroup *group, const ConnectionSettings &defaults);
    void Store(IPropertyGroup &group) const;
    QString HostText() const;
    // A host name (RFC 1123 labels), an IPv4 or an IPv6 address.
    static bool IsHostUsable(const QString &host);
    QString SerialPortName() const;
    void SetSerialPortName(const QString &name);
    // Any device path or name without control characters or spaces around it.
    static bool IsSerialPortUsable(const QString &name);
    // Ranges a link can work with; a damaged project may hold others.
    bool IsUsable() const;
};
