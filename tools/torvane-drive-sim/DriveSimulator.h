#pragma once

#include "ServingProcess.h"

class IDriveData;

// torvane-drive-sim of the build, for one test or benchmark: on a free
// loopback port, or on the serial device that "--rtu" names. Started by the
// constructor, stopped by the destructor.
class DriveSimulator
{
public:
    explicit DriveSimulator(const QStringList &arguments = {});

    bool Serving() const { return m_process.Serving(); }
    // 0 when the simulator did not start or serves a serial line.
    quint16 Port() const { return m_process.Port(); }
    // With "--drives N" the N ports, the first one first.
    const QList<quint16> &Ports() const { return m_process.Ports(); }
    // Requests the simulator traced so far (started with "--trace").
    QStringList Requests() { return m_process.Lines(); }
    // Points the drive's connection settings at this simulator.
    void Aim(IDriveData &data, int timeoutMs = 1000, int retries = 0) const;
    // Points the option page's defaults, which drives without settings of
    // their own use, at this simulator.
    void AimDefaults() const;
    // A loopback port on which nothing listens.
    static quint16 ClosedPort();

private:
    ServingProcess m_process;
};
