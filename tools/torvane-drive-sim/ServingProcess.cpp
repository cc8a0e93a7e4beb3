#include "ServingProcess.h"

#include <QRegularExpression>

namespace {
// Generous: only a broken program takes this long to say where it serves.
constexpr int kStartMs = 20000;
constexpr int kDrainMs = 100;
} // namespace

ServingProcess::ServingProcess(const QString &program, const QStringList &arguments)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(kStartMs))
        return;
    const QRegularExpression serving(QStringLiteral("^(?:listening on \\S+ port (\\d+)|serving on )"));
    while (m_process.canReadLine() || m_process.waitForReadyRead(kStartMs)) {
        if (!m_process.canReadLine())
            continue;
        const auto match = serving.match(QString::fromUtf8(m_process.readLine()));
        if (match.hasMatch()) {
            m_bServing = true;
            m_nPort = quint16(match.captured(1).toUInt());
            m_ports.append(m_nPort);
            takeMorePorts(serving);
            return;
        }
    }
}

// The ports of a program that serves several are printed in one go, so
// they are all in the pipe with the first.
void ServingProcess::takeMorePorts(const QRegularExpression &serving)
{
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine());
        const auto match = serving.match(line);
        if (!match.hasMatch() || match.captured(1).isEmpty()) {
            m_lines.append(line.trimmed());
            return;
        }
        m_ports.append(quint16(match.captured(1).toUInt()));
    }
}

ServingProcess::~ServingProcess()
{
    m_process.kill();
    m_process.waitForFinished();
}

QStringList ServingProcess::Lines()
{
    // A program prints a line before it answers the request it is about, so
    // every line is in the pipe by now; the short wait only ends the loop.
    while (m_process.waitForReadyRead(kDrainMs)) {
    }
    while (m_process.canReadLine())
        m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
    return m_lines;
}
