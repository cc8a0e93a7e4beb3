/*
 * Looks up, renames and deletes snapshots, picks journal entries and records by drive, and shrinks
 * the history to a byte bound. The vectors run oldest first: queries walk them backwards, while
 * folding and dropping work from the front. Sizes are measured by writing the history out with
 * HistoryEntry::Write. The pointers handed out point into the vectors, so they do not survive an
 * insertion or removal there.
 */
#include "project/ProjectHistory.h"

#include "project/HistoryEntry.h"

#include <QSysInfo>
#include <QtGlobal>

#include <algorithm>

const Snapshot *CProjectHistory::FindSnapshot(const QString &name, const QString &drive) const
{
    const auto it = std::find_if(snapshots.begin(), snapshots.end(),
                                 [&](const Snapshot &s) { return s.name == name && s.drive == drive; });
    return it == snapshots.end() ? nullptr : &*it;
}

bool CProjectHistory::RenameSnapshot(const QString &name, const QString &drive, const QString &newName)
{
    // Renaming a snapshot to the name it already has also returns false, because the lookup finds
    // the snapshot itself.
    if (newName.isEmpty() || FindSnapshot(newName, drive))
        return false;
    auto *snapshot = const_cast<Snapshot *>(FindSnapshot(name, drive));
    if (!snapshot)
        return false;
    snapshot->name = newName;
    return true;
}

bool CProjectHistory::DeleteSnapshot(const QString &name, const QString &drive)
{
    const auto before = snapshots.size();
    std::erase_if(snapshots, [&](const Snapshot &s) { return s.name == name && s.drive == drive; });
    return snapshots.size() != before;
}

std::vector<const JournalEntry *> CProjectHistory::SavesOf(const QString &drive) const
{
    std::vector<const JournalEntry *> saves;
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        // A folded entry has lost its changes, so it is listed for every drive. A rename is found
        // under the old name as well as the new one.
        const bool names = it->IsFolded() || std::any_of(it->changes.begin(), it->changes.end(), [&](const auto &c) {
                               return c.drive == drive || (c.kind == JournalChange::driveRenamed && c.before == drive);
                           });
        if (drive.isEmpty() || names)
            saves.push_back(&*it);
    }
    return saves;
}

std::vector<const CommissioningRecord *> CProjectHistory::RecordsOf(const QString &drive) const
{
    std::vector<const CommissioningRecord *> found;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const bool names = std::any_of(it->drives.begin(), it->drives.end(),
                                       [&](const CommissioningDrive &recorded) { return recorded.drive == drive; });
        if (drive.isEmpty() || names)
            found.push_back(&*it);
    }
    return found;
}

bool CProjectHistory::FitInto(qint64 bound)
{
    // The newest save is never folded, so the fold always has a date to be before.
    while (HistoryEntry::Write(*this).size() > bound) {
        // Two plain entries are enough to fold. Once the front is folded it takes three: the fold,
        // one save to absorb and the newest save, so a size of 2 gives up here.
        const std::size_t folded = !journal.empty() && journal.front().IsFolded() ? 1 : 0;
        if (journal.size() < folded + 2)
            return false;
        FoldOldest();
    }
    return true;
}

qint64 CProjectHistory::SnapshotBytes() const
{
    CProjectHistory alone;
    alone.snapshots = snapshots;
    return HistoryEntry::Write(alone).size();
}

void CProjectHistory::DropOldestSnapshots(qint64 bound)
{
    while (!snapshots.empty() && HistoryEntry::Write(*this).size() > bound)
        snapshots.erase(snapshots.begin());
}

void CProjectHistory::FoldOldest()
{
    if (!journal.front().IsFolded()) {
        JournalEntry &first = journal.front();
        first.foldedSaves = 1;
        first.user.clear();
        first.changes.clear();
    } else {
        journal.front().foldedSaves += 1;
        journal.erase(journal.begin() + 1);
    }
    // In both branches journal[1] is now the oldest save kept. With saves A, B, C, the first fold
    // empties A and dates it before B; the second erases B, counts 2 and dates the fold before C.
    journal.front().foldedBefore = journal[1].time;
}

QString HistoryUserName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(variable);
        if (!user.isEmpty())
            return user;
    }
    return {};
}

QString HistoryComputerName()
{
    return QSysInfo::machineHostName();
}
