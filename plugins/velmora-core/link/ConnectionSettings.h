#pragma once

#include <QString>

class CAppOptions;
class IPropertyGroup;

// How a drive is reached, kept as integers in the drive's property group
// "DRIVE:CONNECTION_SETTINGS" (the host holds an IPv4 address, the serial
// port the number n of /dev/ttyUSBn).
struct ConnectionSettings
{
    enum Transport { Tcp = 0, Rtu = 1 };
    enum Parity { NoParity = 0, EvenParity = 1, OddParity = 2 };

    int transport = Tcp;
    quint32 host = 0x7F000001; // 127.0.0.1
    int port = 502;
    int unitId = 1;
    int serialPort = 0;
    // Any serial device by its path (/dev/ttyACM0, /dev/serial/by-id/...);
    // empty for /dev/ttyUSB<serialPort>. Only the defaults hold one: a
    // drive's group keeps integers.
    QString serialDevice;
    int baudRate = 19200;
    int parity = EvenParity;
    int stopBits = 1;
    int timeoutMs = 1000;
    int retries = 1;

    static const QString kGroupName;

    // The option page's defaults for drives that have no settings of their own.
    static ConnectionSettings Defaults(const CAppOptions &options);
    static void StoreDefaults(CAppOptions &options, const ConnectionSettings &settings);

    // Values missing from the group keep the defaults given.
    static ConnectionSettings FromGroup(const IPropertyGroup *group, const ConnectionSettings &defaults);
    void Store(IPropertyGroup &group) const;
    QString HostText() const;
    QString SerialPortName() const;
    // Ranges a link can work with; a damaged project may hold others.
    bool IsUsable() const;
};
