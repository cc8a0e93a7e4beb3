/*
 * Builds and checks Modbus frames as pure functions on byte arrays, with no state between calls.
 * TcpFrame and RtuFrame wrap a PDU for the wire. On the way back RtuReplySize tells from the
 * request and the first bytes how long a serial reply will be, CrcMatches checks it, and
 * MatchReply compares the bare PDU with the request.
 */
#include "link/ModbusFrames.h"

#include <QModbusPdu>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace ModbusFrames {
namespace {
constexpr quint16 kModbusProtocol = 0;
constexpr int kReadReplyHead = 3;  // unit, function, byte count
constexpr int kWriteReplySize = 8; // unit, function, address, count or value, CRC
constexpr int kExceptionSize = 5;  // unit, function, code, CRC
constexpr quint8 kEncapsulated = 0x2B;
constexpr quint8 kReadDeviceIdentification = 0x0E;
constexpr int kIdentificationHead = 7; // function, MEI type, code, conformity, more, next, count

// The size of the objects' part of an identification reply that starts at
// offset, or nothing while it is incomplete.
std::optional<int> identificationSize(const QByteArray &pdu, int offset)
{
    if (pdu.size() < offset + kIdentificationHead)
        return std::nullopt;
    int at = offset + kIdentificationHead;
    // Each object is an id, a length and that many bytes, so one with 7 bytes of data takes 9. The
    // size is complete only when the last object's length has been read; its data may still be
    // missing.
    for (int object = 0; object < quint8(pdu[offset + kIdentificationHead - 1]); ++object) {
        if (pdu.size() < at + 2)
            return std::nullopt;
        at += 2 + quint8(pdu[at + 1]);
    }
    return at - offset;
}

quint8 functionOf(const QByteArray &pdu)
{
    return pdu.isEmpty() ? 0 : quint8(pdu[0]);
}

bool isRead(quint8 function)
{
    return function == QModbusPdu::ReadHoldingRegisters || function == QModbusPdu::ReadInputRegisters;
}

} // namespace

QByteArray TcpFrame(quint16 transaction, quint8 unit, const QByteArray &pdu)
{
    QByteArray frame(kTcpHeader, '\0');
    qToBigEndian<quint16>(transaction, frame.data());
    qToBigEndian<quint16>(kModbusProtocol, frame.data() + 2);
    // The length field counts the unit and the PDU: 6 for a 5-byte read request.
    qToBigEndian<quint16>(quint16(pdu.size() + 1), frame.data() + 4);
    frame[6] = char(unit);
    return frame + pdu;
}

quint16 WordAt(const QByteArray &data, int offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

int RtuSilenceMs(int baud)
{
    constexpr int kMinimumSilenceMs = 2;
    constexpr int kBitsPerCharacter = 11;
    // 3.5 characters, rounded up: 4.01 ms at 9600 baud gives 5, while 0.33 ms at 115200 is raised
    // to the minimum of 2.
    return std::max(kMinimumSilenceMs, int(std::ceil(3.5 * kBitsPerCharacter * 1000.0 / std::max(baud, 1))));
}

quint16 Crc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Works from the low bit up, which is why the polynomial is in its reversed form, 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray RtuFrame(quint8 unit, const QByteArray &pdu)
{
    QByteArray frame = char(unit) + pdu;
    const quint16 crc = Crc(frame);
    // The CRC goes low byte first, unlike the big-endian words inside the PDU.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

bool CrcMatches(const QByteArray &frame)
{
    if (frame.size() < kCrcBytes + 1)
        return false;
    const quint16 crc = Crc(frame.left(frame.size() - kCrcBytes));
    return quint8(frame[frame.size() - 2]) == (crc & 0xFF) && quint8(frame[frame.size() - 1]) == (crc >> 8);
}

std::optional<int> RtuReplySize(const QByteArray &request, const QByteArray &buffer)
{
    // No size means either too few bytes or an unexpected function; the caller then waits for more
    // bytes or for silence.
    if (buffer.size() < kReadReplyHead)
        return std::nullopt;
    const quint8 asked = functionOf(request);
    const auto function = quint8(buffer[1]);
    if (function == (asked | kExceptionBit))
        return kExceptionSize;
    if (function != asked)
        return std::nullopt;
    if (asked == kEncapsulated) {
        const std::optional<int> objects = identificationSize(buffer, 1);
        return objects ? std::optional<int>(1 + *objects + kCrcBytes) : std::nullopt;
    }
    // A read of 2 registers announces 4 bytes, so the frame has 3 + 4 + 2 = 9.
    return isRead(asked) ? kReadReplyHead + quint8(buffer[2]) + kCrcBytes : kWriteReplySize;
}

std::optional<QList<QPair<int, QByteArray>>> IdentificationObjects(const QByteArray &reply)
{
    // An incomplete reply gives no size, which equals no number, so it fails here just as surplus
    // bytes do. The loop below relies on this and reads lengths unchecked.
    if (identificationSize(reply, 0) != reply.size())
        return std::nullopt;
    QList<QPair<int, QByteArray>> objects;
    for (int at = kIdentificationHead; at < reply.size(); at += 2 + quint8(reply[at + 1]))
        objects.append({quint8(reply[at]), reply.mid(at + 2, quint8(reply[at + 1]))});
    return objects;
}

// code is written only for an exception and detail only for a mismatch; otherwise both keep the
// caller's values.
Match MatchReply(const QByteArray &request, const QByteArray &reply, int &code, const char *&detail)
{
    const quint8 asked = functionOf(request);
    const quint8 function = functionOf(reply);
    if (function == (asked | kExceptionBit) && reply.size() == 2) {
        code = quint8(reply[1]);
        return Match::Exception;
    }
    if (function != asked) {
        detail = "the reply's function is not the request's";
        return Match::Mismatch;
    }
    if (asked == kEncapsulated) {
        if (reply.size() < 2 || quint8(reply[1]) != kReadDeviceIdentification
            || identificationSize(reply, 0) != reply.size()) {
            detail = "the identification's objects do not add up";
            return Match::Mismatch;
        }
        return Match::Answer;
    }
    if (isRead(asked)) {
        // The expected size comes from the request: 2 registers need a byte count of 4 and a reply
        // of 6 bytes.
        const int bytes = 2 * WordAt(request, 3);
        if (reply.size() != 2 + bytes || quint8(reply[1]) != bytes) {
            detail = "the reply's byte count is not the request's";
            return Match::Mismatch;
        }
        return Match::Answer;
    }
    // A write's reply repeats the address and the value or the count.
    if (reply.size() != 5 || reply.mid(1, 4) != request.mid(1, 4)) {
        detail = "the reply does not repeat the write";
        return Match::Mismatch;
    }
    return Match::Answer;
}
} // namespace ModbusFrames
