/*
 * Checks the flag and runs the send under one lock; the flag is never cleared, so a stop is final.
 */
#include "link/LinkStop.h"

#include <QMutexLocker>

void CLinkStop::Stop()
{
    const QMutexLocker lock(&m_mutex);
    m_bStopped = true;
}

bool CLinkStop::IsStopped() const
{
    const QMutexLocker lock(&m_mutex);
    return m_bStopped;
}

bool CLinkStop::SendUnlessStopped(const std::function<void()> &send)
{
    const QMutexLocker lock(&m_mutex);
    if (m_bStopped)
        return false;
    send();
    return true;
}
