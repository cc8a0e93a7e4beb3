#pragma once

#include "host/CommissioningRecord.h"

#include <QDateTime>
#include <QString>

// A Write All of two drives for the tests of the record's storage and
// reports: Pump (at 10.0.0.7:502 unit 1) written, one value confirmed and
// one refused with exception 03; Fan (on /dev/ttyUSB0 unit 4) not reached.
// The pump's name and the refused value are given, so that a report test
// can put characters to escape in them.
inline CommissioningRecord SampleWriteRecord(const QDateTime &time, const QString &pump = QStringLiteral("Pump"),
                                             const QString &refused = QStringLiteral("9000"))
{
    CommissioningRecord record;
    record.kind = CommissioningRecord::writeAll;
    record.time = time;
    record.user = QStringLiteral("jmin");
    record.computer = QStringLiteral("bench-3");
    CommissioningDrive written{pump,
                               QStringLiteral("10.0.0.7:502 unit 1"),
                               QStringLiteral("K240"),
                               QStringLiteral("1.6"),
                               CommissioningDrive::done,
                               {},
                               {}};
    written.values.push_back({QStringLiteral("Basic/P0.01"),
                              QStringLiteral("0"),
                              QStringLiteral("2500"),
                              CommissioningValue::confirmed,
                              {}});
    written.values.push_back({QStringLiteral("Basic/P0.02"), QStringLiteral("6000"), refused,
                              CommissioningValue::refused, QStringLiteral("exception 03")});
    record.drives.push_back(written);
    record.drives.push_back({QStringLiteral("Fan"),
                             QStringLiteral("/dev/ttyUSB0 unit 4"),
                             {},
                             {},
                             CommissioningDrive::failed,
                             QStringLiteral("no answer in time"),
                             {}});
    return record;
}
