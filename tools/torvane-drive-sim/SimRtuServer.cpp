/*
 * Cuts the bytes of a serial port into Modbus RTU requests, hands them to the bus and writes the
 * replies back framed. Arriving bytes restart the silence timer; frames leave the buffer once
 * their length is known, and silence settles what remains and ends discarding.
 */
#include "SimRtuServer.h"

#include "SimBus.h"

#include "link/ModbusFrames.h"

namespace {
constexpr int kAddressAndFunction = 2;
constexpr int kCrcBytes = ModbusFrames::kCrcBytes;

} // namespace

CSimRtuServer::CSimRtuServer(CSimBus &bus, const Line &line) : m_bus(bus)
{
    m_port.setPortName(line.device);
    m_port.setBaudRate(line.baud);
    m_port.setDataBits(line.dataBits);
    m_port.setParity(line.parity);
    m_port.setStopBits(line.stopBits);
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    m_silence.setInterval(ModbusFrames::RtuSilenceMs(line.baud));
    connect(&m_port, &QSerialPort::readyRead, this, &CSimRtuServer::receive);
    connect(&m_silence, &QTimer::timeout, this, &CSimRtuServer::lineSilent);
}

bool CSimRtuServer::Open()
{
    return m_port.open(QIODevice::ReadWrite);
}

void CSimRtuServer::receive()
{
    const QByteArray bytes = m_port.readAll();
    // Restarted even while discarding, so that only a quiet line ends it.
    m_silence.start();
    if (m_bDiscarding)
        return;
    m_buffer.append(bytes);
    takeFrames();
}

void CSimRtuServer::takeFrames()
{
    // One read may bring several frames, or part of one.
    while (m_buffer.size() > kAddressAndFunction) {
        const QModbusRequest head(QModbusPdu::FunctionCode(quint8(m_buffer[1])), m_buffer.mid(kAddressAndFunction));
        const int dataSize = QModbusRequest::calculateDataSize(head);
        if (dataSize < 0)
            return; // more bytes tell the size, or silence ends the frame
        // A read request has 4 data bytes, so its frame is 2 + 4 + 2 = 8 bytes.
        const int size = kAddressAndFunction + dataSize + kCrcBytes;
        if (m_buffer.size() < size)
            return;
        const QByteArray frame = m_buffer.left(size);
        m_buffer.remove(0, size);
        if (!ModbusFrames::CrcMatches(frame)) {
            // After a wrong CRC the start of the next frame is unknown.
            m_buffer.clear();
            m_bDiscarding = true;
            return;
        }
        answer(frame);
    }
}

// What is left at silence is a frame of a function of no known length, or
// the rest of a broken one.
void CSimRtuServer::lineSilent()
{
    const QByteArray rest = std::exchange(m_buffer, {});
    m_bDiscarding = false;
    if (rest.size() >= kAddressAndFunction + kCrcBytes && ModbusFrames::CrcMatches(rest))
        answer(rest);
}

void CSimRtuServer::answer(const QByteArray &frame)
{
    const auto unit = quint8(frame[0]);
    const QModbusRequest request(QModbusPdu::FunctionCode(quint8(frame[1])),
                                 frame.mid(kAddressAndFunction, frame.size() - kAddressAndFunction - kCrcBytes));
    // The reply may come later from a timer; passing this as context stops it once the server is
    // gone.
    m_bus.Handle(unit, request, this,
                 [this, unit](const QByteArray &pdu) { m_port.write(ModbusFrames::RtuFrame(unit, pdu)); });
}
