/*
 * Starts the simulator for a test and points drives at it. The port is whatever the started
 * process reports, so Aim and AimDefaults make sense only once it serves TCP; otherwise they would
 * write port 0.
 */
#include "DriveSimulator.h"

#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"

#include <QTcpServer>

DriveSimulator::DriveSimulator(const QStringList &arguments)
    : m_process(QStringLiteral(TORVANE_BIN_DIR "/torvane-drive-sim"),
                // It shares the test's error stream: it must not outlive a test that crashed.
                arguments
                    + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--end-with-input")})
{
}

void DriveSimulator::Aim(IDriveData &data, int timeoutMs, int retries) const
{
    IPropertyGroup *settings = data.GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup));
    settings->SetInt(QStringLiteral("Port"), Port());
    settings->SetInt(QStringLiteral("TimeOut"), timeoutMs);
    settings->SetInt(QStringLiteral("Retries"), retries);
}

void DriveSimulator::AimDefaults() const
{
    CAppOptions::GetInstance().Set(PluginOpt::kLinkPort, Port());
}

quint16 DriveSimulator::ClosedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. The server closes when it goes out of scope, so
    // nothing listens there once the caller has the number.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
