#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

// Modbus frames as they go on the wire, and the checks that tie a reply to
// its request. A PDU here is the function code followed by its data.
namespace ModbusFrames {
inline constexpr int kTcpHeader = 7; // transaction, protocol, length, unit
inline constexpr int kMaxTcpLength = 254;
inline constexpr int kCrcBytes = 2;
inline constexpr quint8 kExceptionBit = 0x80;

QByteArray TcpFrame(quint16 transaction, quint8 unit, const QByteArray &pdu);
QByteArray RtuFrame(quint8 unit, const QByteArray &pdu);
quint16 Crc(const QByteArray &bytes);
// The big-endian word at offset of a frame or PDU.
quint16 WordAt(const QByteArray &data, int offset);
// The silence that ends an RTU frame at baud: three and a half characters of
// 11 bits, at least 2 ms, as a timer has whole milliseconds and a
// pseudo-terminal has no baud timing at all.
int RtuSilenceMs(int baud);
bool CrcMatches(const QByteArray &frame);

// The bytes of a whole RTU reply to request that start buffer, or nothing
// while too few have arrived to tell, or when the function is not the
// request's (then only the line's silence ends the frame).
std::optional<int> RtuReplySize(const QByteArray &request, const QByteArray &buffer);

// The objects of a read device identification reply (FC43/14) by their id;
// nothing when the reply's objects do not add up.
std::optional<QList<QPair<int, QByteArray>>> IdentificationObjects(const QByteArray &reply);

enum class Match { Answer, Exception, Mismatch };
// How reply answers request: the data it asked for, the request's exception
// (code gets its number) or something else (detail says what).
Match MatchReply(const QByteArray &request, const QByteArray &reply, int &code, const char *&detail);
} // namespace ModbusFrames
