#pragma once

#include "host/CommissioningRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// One change that a save recorded. The fields that a kind does not use are empty.
struct JournalChange
{
    enum Kind : quint32 {
        value = 0,        // key: "group/code"; before and after: the values
        driveAdded = 1,   // drive
        driveRemoved = 2, // drive
        driveRenamed = 3, // before: the old name; after (and drive): the new one
        versionMoved = 4, // before and after: the versions
        linkRead = 5,     // key: the connection; after: how many values the link read
        linkWritten = 6,  // key: the connection; after: how many values the link wrote
    };
    Kind kind = value;
    QString drive;
    QString key;
    QString before;
    QString after;

    bool operator==(const JournalChange &) const = default;
};

// What one save changed since the save before it. A folded entry stands for
// every save before foldedBefore, whose details the size bound let go.
struct JournalEntry
{
    QDateTime time;
    QString user;
    QDateTime foldedBefore; // invalid unless folded
    quint32 foldedSaves = 0;
    std::vector<JournalChange> changes;

    bool IsFolded() const { return foldedBefore.isValid(); }
    bool operator==(const JournalEntry &) const = default;
};

// A named state of the whole project (drive empty) or of one drive: the
// project tree's XML as the project file holds it.
struct Snapshot
{
    QString name;
    QString note;
    QString user;
    QDateTime time;
    QString drive;
    QByteArray tree;

    bool operator==(const Snapshot &) const = default;
};

// A project's snapshots, journal and commissioning records, oldest first.
// Widget-free; kept in the project file beside its contents (HistoryEntry).
class CProjectHistory
{
public:
    std::vector<Snapshot> snapshots;
    std::vector<JournalEntry> journal;
    std::vector<CommissioningRecord> records; // never folded nor dropped

    bool IsEmpty() const { return snapshots.empty() && journal.empty() && records.empty(); }
    // The snapshot of that name for that drive (empty: of the project), or null.
    const Snapshot *FindSnapshot(const QString &name, const QString &drive) const;
    // False when the name is taken for that drive or the snapshot is not there.
    bool RenameSnapshot(const QString &name, const QString &drive, const QString &newName);
    bool DeleteSnapshot(const QString &name, const QString &drive);
    // The journal entries that name the drive, newest first.
    std::vector<const JournalEntry *> SavesOf(const QString &drive) const;
    // The commissioning records that name the drive (empty: every one), newest first.
    std::vector<const CommissioningRecord *> RecordsOf(const QString &drive) const;

    // Folds the oldest journal entries into one until the stored history
    // takes at most bound bytes. Snapshots and records are never dropped:
    // false when they alone, with the folded step, are still above the bound.
    bool FitInto(qint64 bound);
    // The bytes the snapshots alone take in the stored history.
    qint64 SnapshotBytes() const;
    // Drops the oldest snapshots until the stored history takes at most
    // bound bytes or none is left; only when the user asked for it.
    void DropOldestSnapshots(qint64 bound);

    bool operator==(const CProjectHistory &) const = default;

private:
    void FoldOldest();
};

// The user name recorded with a save or a snapshot.
QString HistoryUserName();
// The computer's name recorded with a commissioning record.
QString HistoryComputerName();
