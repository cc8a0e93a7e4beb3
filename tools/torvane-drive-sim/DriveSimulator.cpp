#include "DriveSimulator.h"

#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"

#include <QRegularExpression>
#include <QTcpServer>

namespace {
// Generous: only a broken simulator takes this long to say where it listens.
constexpr int kStartMs = 20000;
constexpr int kDrainMs = 100;
} // namespace

DriveSimulator::DriveSimulator(const QStringList &arguments)
{
    m_process.setProgram(QStringLiteral(TORVANE_BIN_DIR "/torvane-drive-sim"));
    // The simulator shares the test's error stream: it must not outlive a test that crashed.
    m_process.setArguments(
        arguments + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--end-with-input")});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(kStartMs))
        return;
    const QRegularExpression listening(QStringLiteral("^listening on \\S+ port (\\d+)"));
    while (m_process.canReadLine() || m_process.waitForReadyRead(kStartMs)) {
        if (!m_process.canReadLine())
            continue;
        const auto match = listening.match(QString::fromUtf8(m_process.readLine()));
        if (match.hasMatch()) {
            m_nPort = quint16(match.captured(1).toUInt());
            return;
        }
    }
}

DriveSimulator::~DriveSimulator()
{
    m_process.kill();
    m_process.waitForFinished();
}

QStringList DriveSimulator::Requests()
{
    // The simulator prints a request before it answers, so every line is in
    // the pipe by now; the short wait only ends the loop.
    while (m_process.waitForReadyRead(kDrainMs)) {
    }
    while (m_process.canReadLine())
        m_requests.append(QString::fromUtf8(m_process.readLine()).trimmed());
    return m_requests;
}

void DriveSimulator::Aim(IDriveData &data, int timeoutMs, int retries) const
{
    IPropertyGroup *settings = data.GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup));
    settings->SetInt(QStringLiteral("Port"), m_nPort);
    settings->SetInt(QStringLiteral("TimeOut"), timeoutMs);
    settings->SetInt(QStringLiteral("Retries"), retries);
}

void DriveSimulator::AimDefaults() const
{
    CAppOptions::GetInstance().Set(PluginOpt::kLinkPort, m_nPort);
}

quint16 DriveSimulator::ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
