/*
 * Takes Modbus TCP bytes from its connections, cuts them into frames and has one drive object
 * answer them. The path is accept, readFrames, reply, the drive's Answer and then frameOf, which
 * puts a header on the response. Faults are applied between the drive's answer and the write, so
 * the drive handles a request even when its reply is dropped. The reply counter is shared by all
 * connections, while unfinished input is kept on each socket.
 */
#include "SimServer.h"

#include "SimDrive.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

namespace {
constexpr int kHeaderBytes = 7; // transaction, protocol, length, unit
constexpr int kMaxLength = 254; // unit and a whole PDU
constexpr quint16 kModbusProtocol = 0;

quint16 wordAt(const QByteArray &data, int offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

// The length field counts the unit, the function code and the data, but not the six bytes before
// them. A reply with two registers has 5 data bytes, so response.size() is 6, the length 7 and the
// whole frame 13 bytes.
QByteArray frameOf(quint16 transaction, quint8 unit, const QModbusResponse &response)
{
    QByteArray frame(kHeaderBytes, '\0');
    qToBigEndian<quint16>(transaction, frame.data());
    qToBigEndian<quint16>(kModbusProtocol, frame.data() + 2);
    qToBigEndian<quint16>(quint16(response.size() + 1), frame.data() + 4);
    frame[6] = char(unit);
    frame.append(char(response.functionCode() | (response.isException() ? QModbusPdu::ExceptionByte : 0)));
    frame.append(response.data());
    return frame;
}

// A read reply that answers one register fewer than asked for, its byte
// count to match: well formed, so only the count tells it.
void dropLastRegister(QModbusResponse &response)
{
    const auto function = response.functionCode();
    QByteArray data = response.data();
    if (response.isException()
        || (function != QModbusPdu::ReadHoldingRegisters && function != QModbusPdu::ReadInputRegisters)
        || data.size() < 3)
        return;
    data.chop(2);
    data[0] = char(quint8(data[0]) - 2);
    response.setData(data);
}
} // namespace

CSimServer::CSimServer(CSimDrive &drive, const Faults &faults) : m_drive(drive), m_faults(faults)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CSimServer::accept);
}

bool CSimServer::Listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void CSimServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrames(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// A frame that breaks the framing ends the connection, as a drive would.
void CSimServer::readFrames(QTcpSocket *socket)
{
    // TCP is a stream, so one read can end inside a frame or hold several; what the last read left
    // over goes in front.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    while (buffer.size() >= kHeaderBytes) {
        const int length = wordAt(buffer, 4);
        // A length of 2 is the unit plus a function code, the least that lets reply read the byte
        // after the header.
        if (wordAt(buffer, 2) != kModbusProtocol || length < 2 || length > kMaxLength) {
            socket->abort();
            return;
        }
        if (buffer.size() < 6 + length)
            break;
        const QByteArray frame = buffer.left(6 + length);
        buffer.remove(0, 6 + length);
        reply(socket, frame);
    }
    socket->setProperty("pending", buffer);
}

// "request <function> <first word> <second word>": for reads and multiple
// writes the first register and the count.
void CSimServer::traceRequest(const QModbusRequest &request)
{
    const QByteArray data = request.data();
    const auto word = [&data](int offset) { return data.size() >= offset + 2 ? wordAt(data, offset) : 0; };
    std::printf("request %d %d %d\n", int(request.functionCode()), word(0), word(2));
    std::fflush(stdout);
}

void CSimServer::reply(QTcpSocket *socket, const QByteArray &frame)
{
    const QModbusRequest request(QModbusPdu::FunctionCode(quint8(frame[kHeaderBytes])), frame.mid(kHeaderBytes + 1));
    if (m_faults.trace)
        traceRequest(request);
    QModbusResponse response = m_drive.Answer(request);
    // Counted before the faults are looked at, so a dropped reply uses up its number and a
    // repeated request gets the next one.
    const int number = ++m_nReplies;
    if (m_faults.droppedReplies.contains(number))
        return;
    if (m_faults.shortReplies.contains(number))
        dropLastRegister(response);
    const QByteArray answer = frameOf(wordAt(frame, 0), quint8(frame[6]), response);
    if (m_faults.delayMs <= 0) {
        socket->write(answer);
        return;
    }
    // The answer is copied into the lambda, and the shot is cancelled if the socket is destroyed
    // first.
    QTimer::singleShot(m_faults.delayMs, socket, [guard = QPointer<QTcpSocket>(socket), answer] {
        if (guard)
            guard->write(answer);
    });
}
