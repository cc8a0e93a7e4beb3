#pragma once

#include "framework/AppOptionKeys.h"

// The core plug-in's own options: their keys in the profile, types and the
// values they have while the profile holds none. Read and written through
// CAppOptions::Get and CAppOptions::Set, by the plug-in, the drive
// simulator and the tests alike.
namespace PluginOpt {

// The name of drives added without one.
inline const Opt::Text kDrivePrefix{QStringLiteral("Velmora.DrivePrefix"), QStringLiteral("Drive")};
// How often the drive monitor asks a connected drive for its values.
inline const Opt::Number kMonitorIntervalMs{QStringLiteral("Drive.Monitor.Interval"), 250};

// The connection settings of drives that have none of their own.
inline const Opt::Number kLinkTransport{QStringLiteral("Drive.Link.Transport"), 0}; // 0 TCP, 1 RTU
inline const Opt::Text kLinkHost{QStringLiteral("Drive.Link.Host"), QStringLiteral("127.0.0.1")};
inline const Opt::Number kLinkPort{QStringLiteral("Drive.Link.Port"), 502};
inline const Opt::Number kLinkUnitId{QStringLiteral("Drive.Link.UnitId"), 1};
inline const Opt::Number kLinkSerialPort{QStringLiteral("Drive.Link.SerialPort"), 0}; // n of /dev/ttyUSBn
// Any serial device by its path; empty for /dev/ttyUSB<kLinkSerialPort>.
inline const Opt::Text kLinkSerialDevice{QStringLiteral("Drive.Link.SerialDevice"), QString()};
inline const Opt::Number kLinkBaudRate{QStringLiteral("Drive.Link.BaudRate"), 19200};
inline const Opt::Number kLinkParity{QStringLiteral("Drive.Link.Parity"), 1};     // none, even, odd
inline const Opt::Number kLinkDataBits{QStringLiteral("Drive.Link.DataBits"), 8}; // 7 or 8
inline const Opt::Number kLinkStopBits{QStringLiteral("Drive.Link.StopBits"), 1};
inline const Opt::Number kLinkTimeOutMs{QStringLiteral("Drive.Link.TimeOut"), 1000};
inline const Opt::Number kLinkRetries{QStringLiteral("Drive.Link.Retries"), 1};
// The quiet time after each answered request before the next goes; 0 sends at once.
inline const Opt::Number kLinkPauseMs{QStringLiteral("Drive.Link.Pause"), 0};
// How many drives on Modbus TCP a line's read, compare or write works on at once.
inline const Opt::Number kLineParallel{QStringLiteral("Drive.Line.Parallel"), 8};

} // namespace PluginOpt
