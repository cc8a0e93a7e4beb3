#include "InputLifeline.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>

#include <unistd.h>

CInputLifeline::CInputLifeline(QObject *parent)
    : QObject(parent), m_pNotifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CInputLifeline::onReadable);
}

void CInputLifeline::onReadable()
{
    // What is written to the simulator means nothing to it; only the end counts.
    char discarded[256];
    const ssize_t got = ::read(STDIN_FILENO, discarded, sizeof discarded);
    if (got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN)))
        return;
    m_pNotifier->setEnabled(false);
    QCoreApplication::quit();
}
