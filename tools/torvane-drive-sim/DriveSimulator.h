#pragma once

#include <QProcess>
#include <QStringList>

class IDriveData;

// torvane-drive-sim of the build on a free loopback port, for one test or
// benchmark: started by the constructor, stopped by the destructor.
class DriveSimulator
{
public:
    explicit DriveSimulator(const QStringList &arguments = {});
    ~DriveSimulator();

    DriveSimulator(const DriveSimulator &) = delete;
    DriveSimulator &operator=(const DriveSimulator &) = delete;

    // 0 when the simulator did not start.
    quint16 Port() const { return m_nPort; }
    // Requests the simulator traced so far (started with "--trace").
    QStringList Requests();
    // Points the drive's connection settings at this simulator.
    void Aim(IDriveData &data, int timeoutMs = 1000, int retries = 0) const;
    // Points the option page's defaults, which drives without settings of
    // their own use, at this simulator.
    void AimDefaults() const;
    // A loopback port on which nothing listens.
    static quint16 ClosedPort();

private:
    QProcess m_process;
    quint16 m_nPort = 0;
    QStringList m_requests;
};
