#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// What a read or a write of a line of drives did, kept in the project's
// history: who ran it where, and per drive what was found and written.
// Values are texts as the project file stores them.
struct CommissioningValue
{
    enum Result : quint32 {
        read = 0,      // read into the project: before the project's value, after the drive's
        confirmed = 1, // written and read back
        refused = 2,   // the drive did not take it; detail says why
        notSent = 3,   // the write stopped before it
    };
    QString key; // "group/code", as a journal change's
    QString before;
    QString after;
    Result result = read;
    QString detail;

    bool operator==(const CommissioningValue &) const = default;
};

struct CommissioningDrive
{
    enum Outcome : quint32 {
        done = 0,        // read, or written (some values may be refused)
        otherDrive = 1,  // another model or version answered: nothing read or sent
        failed = 2,      // the link failed; detail says why
        cancelled = 3,   // the run was cancelled before the drive ended
        unconfirmed = 4, // the drive tells nothing of itself and nobody confirmed its model
    };
    QString drive;
    QString connection; // "host:port unit U" or "device unit U"
    QString model;      // as found on the drive; empty when it did not answer
    QString version;
    Outcome outcome = done;
    QString detail;
    std::vector<CommissioningValue> values;

    bool operator==(const CommissioningDrive &) const = default;
};

struct CommissioningRecord
{
    enum Kind : quint32 { readAll = 0, writeAll = 1 };
    Kind kind = readAll;
    QDateTime time;
    QString user;
    QString computer;
    std::vector<CommissioningDrive> drives;

    bool operator==(const CommissioningRecord &) const = default;
};
