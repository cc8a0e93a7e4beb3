#pragma once

#include "link/ConnectionSettings.h"
#include "link/LinkFault.h"
#include "link/LinkTraffic.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class CLinkStop;
class QIODevice;

// One Modbus connection, TCP or RTU, with framing of our own: requests go
// one at a time, and a reply counts only when it matches its request (the
// transaction on TCP, the unit, the function or its exception, the byte
// count, the CRC on RTU). After a time-out or a broken frame on RTU the
// line must stay silent for a whole time-out before anything is sent
// again, so that a late reply is dropped and not taken for the next one.
class CModbusChannel : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        LinkFault fault = LinkFault::None;
        int exception = 0; // with LinkFault::Exception
        QByteArray pdu;    // the answer's function and data
        QString detail;    // for the log
    };
    using Done = std::function<void(const Reply &)>;

    explicit CModbusChannel(const ConnectionSettings &settings);
    ~CModbusChannel() override;

    void Open();
    void Close();
    bool IsOpen() const;

    // Queues the request; done hears its outcome unless the channel closes first.
    void Send(const QByteArray &pdu, Done done);
    // Takes a reply that comes within ms without a turn of the event loop;
    // the wait is short enough not to hold up the user's keys.
    void WaitBriefly(int ms);
    // The quiet time after each answer from now on.
    void SetPauseMs(int ms) { m_settings.pauseMs = ms; }
    // Hears every frame sent and received from now on; null for none.
    void SetTrafficObserver(ILinkTrafficObserver *observer) { m_pTraffic = observer; }
    // Once stop holds, every request ends cancelled without going out; null for none.
    void SetStop(CLinkStop *stop) { m_pStop = stop; }

Q_SIGNALS:
    void Opened();
    void OpenFailed(LinkFault fault, const QString &error);
    void Lost();

private:
    struct Pending
    {
        QByteArray pdu;
        Done done;
        int attempts = 0;
        int busyRetries = 0;
    };

    void sendNext();
    void received();
    void takeAvailable(qint64 available);
    void take(const QByteArray &bytes);
    void takeTcpFrames();
    void takeRtuFrame();
    void answered(const QByteArray &replyPdu, const QByteArray &frame);
    // About the request on the wire.
    void report(TrafficRecord::Direction direction, TrafficRecord::Result result, const QByteArray &frame,
                int exception = 0);
    void attemptFailed(LinkFault fault, const QString &detail);
    void finish(const Reply &reply);
    void lineSilent();
    void ended(const QString &error);
    bool isRtu() const { return m_settings.transport == ConnectionSettings::Rtu; }

    ConnectionSettings m_settings;
    std::unique_ptr<QIODevice> m_pDevice;
    std::deque<Pending> m_queue; // the front one is on the wire
    bool m_bInFlight = false;
    bool m_bDraining = false;
    bool m_bEverOpen = false; // opened since the last Close
    bool m_bClosing = false;
    quint16 m_nTransaction = 0;
    QByteArray m_received;
    QTimer m_answerTimer;
    QTimer m_silenceTimer; // RTU: the end of a frame of no known size, or of a drain
    QTimer m_backOff;
    QTimer m_pause;                             // after each request, the settings' pause between requests
    ILinkTrafficObserver *m_pTraffic = nullptr; // not owned
    CLinkStop *m_pStop = nullptr;               // not owned
};
