#pragma once

#include <QObject>
#include <QTcpServer>

class CSimBus;
class QTcpSocket;

// Modbus TCP framing in front of simulated drives. The framing is our own
// so that a test can slow the link down or lose replies on purpose.
class CSimTcpServer : public QObject
{
    Q_OBJECT
public:
    // A connection without requests for idleTimeoutMs is closed; 0 keeps it.
    CSimTcpServer(CSimBus &bus, int idleTimeoutMs);

    bool Listen(const QHostAddress &address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    QString ErrorText() const { return m_server.errorString(); }

private:
    void accept();
    void readFrames(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &frame);
    void closeAfterReplies(QTcpSocket *socket);

    CSimBus &m_bus;
    int m_nIdleTimeoutMs;
    QTcpServer m_server;
};
