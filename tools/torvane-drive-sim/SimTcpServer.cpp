/*
 * Cuts the byte stream of each TCP connection into Modbus frames, hands each request to a bus with
 * its unit id, and writes the reply when the bus calls back. Sockets carry their own state as
 * properties: the unfinished input and a flag that the connection is closing. After a bad header
 * readFrames answers nothing more on that connection, and closeAfterReplies ends it once the bus
 * delay has passed.
 */
#include "SimTcpServer.h"

#include "SimBus.h"

#include "link/ModbusFrames.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr int kHeaderBytes = ModbusFrames::kTcpHeader;
constexpr int kMaxLength = ModbusFrames::kMaxTcpLength; // unit and a whole PDU
constexpr quint16 kModbusProtocol = 0;
constexpr char kPending[] = "pending";
constexpr char kClosing[] = "closing";

} // namespace

CSimTcpServer::CSimTcpServer(CSimBus &bus, int idleTimeoutMs) : m_bus(bus), m_nIdleTimeoutMs(idleTimeoutMs)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CSimTcpServer::accept);
}

bool CSimTcpServer::Listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void CSimTcpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_nIdleTimeoutMs > 0) {
            auto *idle = new QTimer(socket);
            idle->setSingleShot(true);
            idle->setInterval(m_nIdleTimeoutMs);
            connect(idle, &QTimer::timeout, socket, [socket] { socket->disconnectFromHost(); });
            // Bytes of a partial frame restart the timer as well. The timer is a child of the
            // socket and goes with it.
            connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
            idle->start();
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrames(socket); });
    }
}

// A frame that breaks the framing ends the connection, as a drive would,
// but only after the frames before it have had their replies.
void CSimTcpServer::readFrames(QTcpSocket *socket)
{
    // Input that arrives between the bad header and the close is read and thrown away, so it gets
    // no reply.
    if (socket->property(kClosing).toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property(kPending).toByteArray() + socket->readAll();
    while (buffer.size() >= kHeaderBytes) {
        const int length = ModbusFrames::WordAt(buffer, 4);
        if (ModbusFrames::WordAt(buffer, 2) != kModbusProtocol || length < 2 || length > kMaxLength) {
            closeAfterReplies(socket);
            return;
        }
        if (buffer.size() < 6 + length)
            break;
        answer(socket, buffer.left(6 + length));
        buffer.remove(0, 6 + length);
    }
    socket->setProperty(kPending, buffer);
}

void CSimTcpServer::answer(QTcpSocket *socket, const QByteArray &frame)
{
    const quint16 transaction = ModbusFrames::WordAt(frame, 0);
    const auto unit = quint8(frame[6]);
    const QModbusRequest request(QModbusPdu::FunctionCode(quint8(frame[kHeaderBytes])), frame.mid(kHeaderBytes + 1));
    // The callback can run after this method has returned, so it holds its own copies of the
    // transaction and unit that the reply must repeat.
    m_bus.Handle(unit, request, socket, [socket, transaction, unit](const QByteArray &pdu) {
        socket->write(ModbusFrames::TcpFrame(transaction, unit, pdu));
    });
}

// Replies held back by the delay leave before the close: their timers were
// started earlier with the same interval.
void CSimTcpServer::closeAfterReplies(QTcpSocket *socket)
{
    socket->setProperty(kClosing, true);
    // disconnectFromHost lets written bytes go out first, and even with a delay of 0 the shot
    // waits for the event loop.
    QTimer::singleShot(m_bus.DelayMs(), socket, [socket] { socket->disconnectFromHost(); });
}
