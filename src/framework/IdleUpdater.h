#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs an update whenever the event loop of this thread is about to wait,
// at most once per interval. An update skipped for the interval runs when the
// interval is over, so the last change is always shown.
class CIdleUpdater : public QObject
{
public:
    CIdleUpdater(std::function<void()> update, int intervalMs, QObject *parent = nullptr);

    int interval() const { return m_interval; }

private:
    void onAboutToBlock();
    void runUpdate();

    std::function<void()> m_update;
    int m_interval;
    QElapsedTimer m_sinceUpdate;
    QTimer m_trailing;
    // The loop waits again right after a trailing update; that wait is its
    // own doing and must not arm the timer again, or the loop never rests.
    bool m_bSkipNextBlock = false;
};
