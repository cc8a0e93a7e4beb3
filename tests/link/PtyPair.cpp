/*
 * Runs socat as a child process for the object's lifetime and reports ready once both links exist.
 */
#include "link/PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {
constexpr int kStartMs = 10000;
constexpr int kPollMs = 10;

// Raw mode without echo keeps the terminal from altering binary frames or sending them back.
QString endAt(const QString &link)
{
    return QStringLiteral("pty,raw,echo=0,link=") + link;
}
} // namespace

PtyPair::PtyPair()
{
    if (!m_folder.isValid())
        return;
    m_socat.setProgram(QStringLiteral("socat"));
    m_socat.setArguments({endAt(First()), endAt(Second())});
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start();
    if (!m_socat.waitForStarted(kStartMs))
        return;
    // A started socat may not have made its links yet, so they are polled for; if it exits early,
    // m_bReady stays false.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() && m_socat.state() == QProcess::Running) {
        if (QFileInfo::exists(First()) && QFileInfo::exists(Second())) {
            m_bReady = true;
            return;
        }
        QThread::msleep(kPollMs);
    }
}

PtyPair::~PtyPair()
{
    m_socat.terminate();
    if (!m_socat.waitForFinished(kStartMs))
        m_socat.kill();
    m_socat.waitForFinished();
}
