#pragma once

#include <QByteArray>
#include <QDateTime>

// One frame on the wire as the link saw it, or a reply that never came.
struct TrafficRecord
{
    enum class Direction { Request, Reply };
    enum class Result { Sent, Ok, Exception, TimeOut, CrcError, Garbled };

    QDateTime time; // in UTC, which takes no look at the time zone per frame
    Direction direction = Direction::Request;
    int unit = 0;
    int function = 0;
    int address = -1; // -1: the function has none (identification)
    int count = -1;
    Result result = Result::Sent;
    int exception = 0; // with Result::Exception
    QByteArray bytes;  // the whole frame; empty for a time-out
};

// Hears every request the link sends and what came of it.
class ILinkTrafficObserver
{
public:
    virtual ~ILinkTrafficObserver() = default;
    virtual void OnTraffic(const TrafficRecord &record) = 0;
};
