/*
 * Rate-limits a callback driven by the event dispatcher's aboutToBlock signal, with a single-shot
 * timer for updates that came too early.
 */
#include "framework/IdleUpdater.h"

#include <QAbstractEventDispatcher>

CIdleUpdater::CIdleUpdater(std::function<void()> update, int intervalMs, QObject *parent)
    : QObject(parent), m_update(std::move(update)), m_interval(intervalMs)
{
    m_trailing.setSingleShot(true);
    connect(&m_trailing, &QTimer::timeout, this, [this] {
        runUpdate();
        m_bSkipNextBlock = true;
    });
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleUpdater::onAboutToBlock);
}

void CIdleUpdater::onAboutToBlock()
{
    if (m_bSkipNextBlock) {
        m_bSkipNextBlock = false;
        return;
    }
    // Before the first update the full interval counts as elapsed, so it runs at once. With an
    // interval of 100 and 30 elapsed, the timer starts for 70.
    const qint64 elapsed = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : m_interval;
    if (elapsed >= m_interval)
        runUpdate();
    else if (!m_trailing.isActive())
        m_trailing.start(int(m_interval - elapsed));
}

void CIdleUpdater::runUpdate()
{
    // This run covers the pending one.
    m_trailing.stop();
    m_sinceUpdate.restart();
    m_update();
}
