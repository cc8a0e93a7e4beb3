#pragma once

#include <QObject>
#include <QTcpServer>

class CSimResponder;
class QTcpSocket;

// Modbus TCP framing in front of a simulated drive. The framing is our own
// so that a test can slow the link down or lose replies on purpose.
class CSimTcpServer : public QObject
{
    Q_OBJECT
public:
    // A connection without requests for idleTimeoutMs is closed; 0 keeps it.
    CSimTcpServer(CSimResponder &responder, int idleTimeoutMs);

    bool Listen(const QHostAddress &address, quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    QString ErrorText() const { return m_server.errorString(); }

private:
    void accept();
    void readFrames(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &frame);
    void closeAfterReplies(QTcpSocket *socket);

    CSimResponder &m_responder;
    int m_nIdleTimeoutMs;
    QTcpServer m_server;
};
