#pragma once

#include <QRecursiveMutex>

#include <functional>

// Stops links that run in other threads. Stop holds the same lock as the
// send, so once it returns no link that shares this object puts another
// request on the wire.
class CLinkStop
{
public:
    // Any thread.
    void Stop();
    bool IsStopped() const;
    // Runs send unless stopped; false when stopped.
    bool SendUnlessStopped(const std::function<void()> &send);

private:
    mutable QRecursiveMutex m_mutex; // a traffic observer may stop from within a send
    bool m_bStopped = false;
};
