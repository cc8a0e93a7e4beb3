#include "SimResponder.h"

#include "SimDrive.h"

#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

namespace {
constexpr int kBroadcastUnit = 0;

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

CSimResponder::CSimResponder(CSimDrive &drive, int unit, bool broadcasts, const Faults &faults)
    : m_drive(drive), m_nUnit(unit), m_bBroadcasts(broadcasts), m_faults(faults)
{
}

void CSimResponder::Handle(int unit, const QModbusRequest &request, QObject *context, const Send &send)
{
    const bool broadcast = m_bBroadcasts && unit == kBroadcastUnit;
    if (unit != m_nUnit && !broadcast)
        return; // a drive on a bus keeps quiet about others' requests
    if (m_faults.trace)
        traceRequest(request);
    QModbusResponse answer = m_drive.Answer(request);
    const int number = ++m_nReplies;
    if (broadcast || m_faults.droppedReplies.contains(number))
        return;
    if (m_faults.shortReplies.contains(number))
        dropLastRegister(answer);
    const QByteArray pdu = char(answer.functionCode() | (answer.isException() ? QModbusPdu::ExceptionByte : 0))
                           + answer.data();
    if (m_faults.delayMs <= 0) {
        send(pdu);
        return;
    }
    QTimer::singleShot(m_faults.delayMs, context, [guard = QPointer<QObject>(context), send, pdu] {
        if (guard)
            send(pdu);
    });
}

// "request <function> <first word> <second word>": for reads and multiple
// writes the first register and the count.
void CSimResponder::traceRequest(const QModbusRequest &request)
{
    const QByteArray data = request.data();
    const auto word = [&data](int offset) {
        return data.size() >= offset + 2 ? qFromBigEndian<quint16>(data.constData() + offset) : 0;
    };
    std::printf("request %d %d %d\n", int(request.functionCode()), word(0), word(2));
    std::fflush(stdout);
}
