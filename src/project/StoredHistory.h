#pragma once

#include "project/ProjectHistory.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

// The project's history between its file and memory: read with the
// project, a journal entry added by each save that changes the contents.
// Side entries the program does not know, and a history it could not read,
// go back into the file as they were.
class CStoredHistory
{
public:
    using SideEntries = std::map<QString, QByteArray>;

    // What the file held beside the contents tree; the string ID of the
    // message to show when its history cannot be used, or 0.
    unsigned Load(const SideEntries &sideEntries, const QByteArray &tree);
    // A project that has no file yet: nothing to compare its first save with.
    void Clear();

    // Asked when the snapshots alone take more than the bound: true drops
    // the oldest of them until the history fits.
    using DropQuestion = std::function<bool(qint64 snapshotBytes, qint64 bound)>;

    // The side entries for a save of tree: the history with the save's
    // journal entry, held to bound (bytes) as far as folding goes, and past
    // that as far as the question allows. The entry counts once Saved is
    // called with what pending got.
    SideEntries EntriesFor(const QByteArray &tree, qint64 bound, CProjectHistory &pending,
                           const DropQuestion &askToDrop = {}) const;
    void Saved(CProjectHistory pending, const QByteArray &tree);
    // A change that the trees do not show (the link's reads and writes):
    // it joins the next save's journal entry.
    void Record(JournalChange change);

    // False while the history is of a newer format, which is not added to.
    // A record without time, user or computer gets this moment's, this
    // user's and this computer's.
    bool AddRecord(const CommissioningRecord &record);

    CProjectHistory &history() { return m_history; }
    const CProjectHistory &history() const { return m_history; }
    // The contents tree as last read or written.
    const QByteArray &savedTree() const { return m_tree; }
    // The tree as the journal's save at index wrote it: the saved tree with
    // the later saves taken back. Empty for a folded save or a bad index.
    QByteArray TreeOfSave(std::size_t index) const;

private:
    CProjectHistory m_history;
    QByteArray m_tree;
    SideEntries m_kept;
    std::vector<JournalChange> m_recorded; // since the last save
    // A history of a newer format: kept as it is, and not added to.
    QByteArray m_newer;
};
