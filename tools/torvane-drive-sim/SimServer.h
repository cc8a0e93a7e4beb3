#pragma once

#include <QModbusPdu>
#include <QObject>
#include <QSet>
#include <QTcpServer>

class CSimDrive;
class QTcpSocket;

// Modbus TCP framing in front of a simulated drive. The framing is our own
// so that a test can slow the link down or lose replies on purpose.
class CSimServer : public QObject
{
    Q_OBJECT
public:
    struct Faults
    {
        int delayMs = 0;
        QSet<int> droppedReplies; // counted from 1 over the server's life
        QSet<int> shortReplies;   // read replies one register short, counted as above
        bool trace = false;       // one line a request on standard output
    };

    CSimServer(CSimDrive &drive, const Faults &faults);

    bool Listen(const QHostAddress &address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    QString ErrorText() const { return m_server.errorString(); }

private:
    void accept();
    void readFrames(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const QByteArray &frame);
    static void traceRequest(const QModbusRequest &request);

    CSimDrive &m_drive;
    Faults m_faults;
    QTcpServer m_server;
    int m_nReplies = 0;
};
