#pragma once

#include <QModbusPdu>
#include <QSet>

#include <functional>

class CSimDrive;
class QObject;

// What the drive does with a request that reached it, whatever the framing:
// it answers only its own unit, and a test may slow its replies down or
// lose them on purpose.
class CSimResponder
{
public:
    struct Faults
    {
        int delayMs = 0;
        QSet<int> droppedReplies; // counted from 1 over the simulator's life
        QSet<int> shortReplies;   // read replies one register short, counted as above
        bool trace = false;       // one line a request on standard output
    };
    // The reply's PDU: its function code (with the exception bit) and data.
    using Send = std::function<void(const QByteArray &)>;

    // On a serial line unit 0 is a broadcast: done, never answered.
    CSimResponder(CSimDrive &drive, int unit, bool broadcasts, const Faults &faults);

    // send gets the answer, after the delay, unless the request is not for
    // this drive or its reply is to be lost. Nothing is sent once context
    // is gone.
    void Handle(int unit, const QModbusRequest &request, QObject *context, const Send &send);
    int DelayMs() const { return m_faults.delayMs; }

private:
    static void traceRequest(const QModbusRequest &request);

    CSimDrive &m_drive;
    int m_nUnit;
    bool m_bBroadcasts;
    Faults m_faults;
    int m_nReplies = 0;
};
