/*
 * Carries a project's history between the side entries of its file and memory. Load splits the
 * history's own entry from the others, EntriesFor builds what a save would write while leaving the
 * object as it was, and Saved takes that result over. m_tree links them: the next journal entry is
 * computed against it, and TreeOfSave walks back from it.
 */
#include "project/StoredHistory.h"

#include "project/HistoryEntry.h"
#include "project/ProjectJournal.h"
#include "resource.h"

namespace {
// The first of "history-unreadable", "history-unreadable-2", ... that is free.
QString freeAsideName(const CStoredHistory::SideEntries &entries)
{
    // With the plain name and the one ending in -2 taken, the loop stops at the one ending in -3.
    QString name = HistoryEntry::kAsideName;
    for (int n = 2; entries.count(name); ++n)
        name = HistoryEntry::kAsideName + u'-' + QString::number(n);
    return name;
}
} // namespace

unsigned CStoredHistory::Load(const SideEntries &sideEntries, const QByteArray &tree)
{
    Clear();
    m_tree = tree;
    m_kept = sideEntries;
    const auto stored = m_kept.find(HistoryEntry::kName);
    if (stored == m_kept.end())
        return 0;
    const QByteArray bytes = stored->second;
    m_kept.erase(stored);
    switch (HistoryEntry::Read(bytes, m_history)) {
    case HistoryEntry::ReadResult::ok:
        return 0;
    case HistoryEntry::ReadResult::newerVersion:
        // A non-empty m_newer makes EntriesFor write these bytes back and AddRecord refuse.
        m_newer = bytes;
        return IDS_HISTORY_NEWER;
    case HistoryEntry::ReadResult::damaged:
        break;
    }
    // The entry under kName was erased above, so the next save can write a fresh history there
    // while the unreadable bytes travel along under a free name.
    m_kept[freeAsideName(m_kept)] = bytes;
    return IDS_HISTORY_UNREADABLE;
}

void CStoredHistory::Clear()
{
    m_history = CProjectHistory();
    m_tree.clear();
    m_kept.clear();
    m_newer.clear();
    m_recorded.clear();
}

CStoredHistory::SideEntries CStoredHistory::EntriesFor(const QByteArray &tree, qint64 bound, CProjectHistory &pending,
                                                       const DropQuestion &askToDrop) const
{
    SideEntries entries = m_kept;
    pending = m_history;
    if (!m_newer.isEmpty()) {
        entries[HistoryEntry::kName] = m_newer;
        return entries;
    }
    JournalEntry save{QDateTime::currentDateTimeUtc(), HistoryUserName(), {}, 0, {}};
    // An unchanged tree with nothing recorded leaves the changes empty, so such a save adds no
    // journal entry.
    if (tree != m_tree)
        save.changes = JournalChanges(m_tree, tree);
    save.changes.insert(save.changes.end(), m_recorded.begin(), m_recorded.end());
    if (!save.changes.empty())
        pending.journal.push_back(std::move(save));
    // Asked only when the snapshots alone exceed the bound; otherwise, or on a refusal, a history
    // that is too large is still written.
    if (!pending.FitInto(bound) && askToDrop) {
        const qint64 snapshotBytes = pending.SnapshotBytes();
        if (snapshotBytes > bound && askToDrop(snapshotBytes, bound))
            pending.DropOldestSnapshots(bound);
    }
    if (!pending.IsEmpty())
        entries[HistoryEntry::kName] = HistoryEntry::Write(pending);
    return entries;
}

void CStoredHistory::Saved(CProjectHistory pending, const QByteArray &tree)
{
    m_history = std::move(pending);
    m_tree = tree;
    m_recorded.clear();
}

QByteArray CStoredHistory::TreeOfSave(std::size_t index) const
{
    const std::vector<JournalEntry> &journal = m_history.journal;
    if (index >= journal.size() || journal[index].IsFolded())
        return {};
    QByteArray tree = m_tree;
    // With five saves and index 2, the changes of save 4 and then of save 3 are taken back; the
    // newest index returns m_tree itself.
    for (std::size_t later = journal.size() - 1; later > index && !tree.isEmpty(); --later)
        tree = TreeBeforeChanges(tree, journal[later].changes);
    return tree;
}

void CStoredHistory::Record(JournalChange change)
{
    m_recorded.push_back(std::move(change));
}

bool CStoredHistory::AddRecord(const CommissioningRecord &record)
{
    if (!m_newer.isEmpty())
        return false;
    m_history.records.push_back(record);
    CommissioningRecord &added = m_history.records.back();
    if (!added.time.isValid())
        added.time = QDateTime::currentDateTimeUtc();
    if (added.user.isEmpty())
        added.user = HistoryUserName();
    if (added.computer.isEmpty())
        added.computer = HistoryComputerName();
    return true;
}
