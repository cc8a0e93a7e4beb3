/*
 * Turns the stored history into rows for the History pane, with one row class for each kind of
 * record. The functions at the end pick the records for a scope and build rows that copy what they
 * show, so a row's texts stay as they were when the history changes. The commands capture their
 * row, so the row must still exist when one of them is run. Restore, rename and delete alter the
 * project or its history but not the rows, which have to be built again afterwards.
 */
#include "history/HistoryRows.h"

#include "framework/PromptService.h"
#include "history/DlgSnapshot.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/HistoryTexts.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "report/RecordExport.h"
#include "report/ReportDocument.h"
#include "resource.h"

#include <algorithm>

namespace {

// Lines of the restore question beyond which the rest is counted only.
constexpr int kMaxListedChanges = 30;

// Rebuilds the project held in a stored tree and hands it, with its ownership, to the open project
// for comparison. A tree that cannot be rebuilt gives null, which ends in a warning and no
// comparison.
void compareWith(CINV_Project &project, const QByteArray &tree)
{
    std::unique_ptr<CINV_Project> then = ProjectSnapshots::ProjectOfTree(project, tree);
    if (!then) {
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_TREE_UNREADABLE), IPromptService::Ok,
                           IPromptService::Warning);
        return;
    }
    project.CompareWith(std::move(then));
}

// A row finds its snapshot again by name and drive: the list may be older
// than the history it shows.
class CSnapshotRow : public CHistoryRow
{
public:
    explicit CSnapshotRow(const Snapshot &snapshot) : m_snapshot(snapshot) {}

    QDateTime Time() const override { return m_snapshot.time; }
    QString Title() const override { return Utils::LoadStringW(IDS_HISTORY_SNAPSHOT_ROW).arg(m_snapshot.name); }
    QString User() const override { return m_snapshot.user; }
    QStringList Details() const override
    {
        QStringList lines{HistoryTexts::Scope(m_snapshot), HistoryTexts::TimeAndUser(m_snapshot.time, m_snapshot.user)};
        if (!m_snapshot.note.isEmpty())
            lines.append(Utils::LoadStringW(IDS_HISTORY_NOTE).arg(m_snapshot.note));
        return lines;
    }
    std::vector<Command> Commands() const override
    {
        // The pane lays out its buttons in this order, two per line: Compare and Restore first,
        // Rename and Delete below.
        return {{IDS_HISTORY_COMPARE, [this](HistoryContext &c) { compare(c); }},
                {IDS_HISTORY_RESTORE, [this](HistoryContext &c) { restore(c); }},
                {IDS_HISTORY_RENAME, [this](HistoryContext &c) { rename(c); }},
                {IDS_HISTORY_DELETE, [this](HistoryContext &c) { remove(c); }}};
    }

private:
    const Snapshot *find(const CINV_Project &project) const
    {
        // Null once the snapshot was renamed or deleted; compare, restore and rename then do
        // nothing.
        return project.storedHistory().history().FindSnapshot(m_snapshot.name, m_snapshot.drive);
    }
    void compare(HistoryContext &context) const
    {
        if (const Snapshot *snapshot = find(context.project))
            compareWith(context.project, snapshot->tree);
    }
    // The user sees what changes before anything does.
    void restore(HistoryContext &context) const
    {
        // Three checks come before the question, and each can end the command: the snapshot is
        // gone, it has no drive that can be restored, or nothing would change. Restore() runs only
        // after a Yes.
        const Snapshot *snapshot = find(context.project);
        if (!snapshot)
            return;
        if (!ProjectSnapshots::HasRestorableDrive(context.project, *snapshot)) {
            Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_RESTORE_NO_DRIVE).arg(snapshot->name), IPromptService::Ok,
                               IPromptService::Information);
            return;
        }
        const std::vector<JournalChange> report = ProjectSnapshots::RestoreReport(context.project, *snapshot);
        if (report.empty()) {
            Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_RESTORE_NOTHING).arg(snapshot->name), IPromptService::Ok,
                               IPromptService::Information);
            return;
        }
        const QString changes = HistoryTexts::Listed(
            HistoryTexts::ChangeLines(report, {}, HistoryTexts::ValuesOf(context.project.GetProjectItem())),
            kMaxListedChanges);
        // Both texts go into one arg() call, so a percent sign with a digit inside the name or a
        // change line is not taken for a placeholder.
        if (Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_RESTORE_ASK).arg(snapshot->name, changes),
                               IPromptService::YesNo, IPromptService::Question)
            == IPromptService::IdYes)
            ProjectSnapshots::Restore(context.project, *snapshot);
    }
    void rename(HistoryContext &context) const
    {
        if (const Snapshot *snapshot = find(context.project)) {
            // The dialog renames the snapshot and marks the history changed itself, so its result
            // is not needed here.
            CDlgSnapshot dialog(context.project, *snapshot, context.parent);
            dialog.DoModal();
        }
    }
    void remove(HistoryContext &context) const
    {
        // The && works from left to right: DeleteSnapshot() is reached only after a Yes, and the
        // history is marked changed only when it reports success.
        if (Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_DELETE_ASK).arg(m_snapshot.name), IPromptService::YesNo,
                               IPromptService::Question)
                == IPromptService::IdYes
            && context.project.storedHistory().history().DeleteSnapshot(m_snapshot.name, m_snapshot.drive))
            ProjectSnapshots::MarkHistoryChanged(context.project);
    }

    // A copy, not a pointer: the history may gain or lose snapshots while the row is listed.
    Snapshot m_snapshot;
};

class CSaveRow : public CHistoryRow
{
public:
    // The changes are put in words at once, as the drives show their values now.
    CSaveRow(const JournalEntry &save, std::size_t index, const QString &drive, const HistoryTexts::ValueText &shown)
        : m_save(save), m_index(index), m_changes(HistoryTexts::ChangeLines(save.changes, drive, shown))
    {
    }

    QDateTime Time() const override { return m_save.time; }
    QString Title() const override
    {
        if (m_save.IsFolded())
            return Utils::LoadStringW(IDS_HISTORY_FOLDED_ROW)
                .arg(m_save.foldedSaves)
                .arg(HistoryTexts::Time(m_save.foldedBefore));
        return Utils::LoadStringW(IDS_HISTORY_SAVE_ROW);
    }
    QString User() const override { return m_save.user; }
    QStringList Details() const override
    {
        // A folded entry stands for several saves, so it shows one fixed line in place of
        // m_changes, and Commands() offers no comparison for it.
        if (m_save.IsFolded())
            return {Utils::LoadStringW(IDS_HISTORY_FOLDED_DETAIL)};
        return m_changes;
    }
    std::vector<Command> Commands() const override
    {
        if (m_save.IsFolded())
            return {};
        return {{IDS_HISTORY_COMPARE_SAVE,
                 [this](HistoryContext &c) { compareWith(c.project, c.project.storedHistory().TreeOfSave(m_index)); }}};
    }

private:
    JournalEntry m_save;
    std::size_t m_index; // in the journal, oldest first
    QStringList m_changes;
};

// A Read All or Write All: per drive what answered and came of it, and each value.
class CRecordRow : public CHistoryRow
{
public:
    // The lines are put in words at once, as the drives show their values now.
    CRecordRow(const CommissioningRecord &record, const QString &drive, const HistoryTexts::ValueText &shown)
        : m_record(record), m_details(detailsOf(record, drive, shown))
    {
    }

    QDateTime Time() const override { return m_record.time; }
    QString Title() const override
    {
        return Utils::LoadStringW(m_record.kind == CommissioningRecord::writeAll ? IDS_HISTORY_RECORD_WRITE_ROW
                                                                                 : IDS_HISTORY_RECORD_READ_ROW)
            .arg(m_record.drives.size());
    }
    QString User() const override { return m_record.user; }
    QStringList Details() const override { return m_details; }
    std::vector<Command> Commands() const override
    {
        return {{IDS_HISTORY_RECORD_EXPORT, [this](HistoryContext &c) {
                     const IItem *project = c.project.GetProjectItem();
                     // The export gets the whole record, even in a list limited to one drive, with
                     // the project's name and values as they are at the click. Without a project
                     // item the name is empty.
                     Report::ExportRecord(project ? project->GetName() : QString(), m_record,
                                          Report::DefaultPageLayout(), HistoryTexts::ValuesOf(project));
                 }}};
    }

private:
    // Gives one line for the record, then for each drive shown a line followed by one per value.
    // It is static and works from its arguments alone, because it runs while the row's members are
    // still being initialised.
    static QStringList detailsOf(const CommissioningRecord &record, const QString &onlyDrive,
                                 const HistoryTexts::ValueText &shown)
    {
        QStringList lines{HistoryTexts::TimeAndUser(record.time, record.user) + QStringLiteral(", ") + record.computer};
        for (const CommissioningDrive &drive : record.drives) {
            if (!onlyDrive.isEmpty() && drive.drive != onlyDrive)
                continue;
            // The outcome is an offset from IDS_RECORD_DONE, so the five strings need consecutive
            // IDs. Outcomes above 4 share the last one: 7 gives IDS_RECORD_DONE + 4.
            QString outcome = Utils::LoadStringW(IDS_RECORD_DONE + std::min<quint32>(drive.outcome, 4));
            if (!drive.detail.isEmpty())
                outcome += QStringLiteral(": ") + drive.detail;
            // Trimming removes the blank that is left over when the model or the version is empty.
            lines.append(Utils::LoadStringW(IDS_HISTORY_RECORD_DRIVE)
                             .arg(drive.drive, drive.connection, QString(drive.model + u' ' + drive.version).trimmed(),
                                  outcome));
            for (const CommissioningValue &value : drive.values) {
                // The same scheme with four strings: a result of 2 gives IDS_RECORD_READ + 2,
                // while 3 and above give IDS_RECORD_READ + 3.
                QString result = Utils::LoadStringW(IDS_RECORD_READ + std::min<quint32>(value.result, 3));
                if (!value.detail.isEmpty())
                    result += QStringLiteral(": ") + value.detail;
                lines.append(Utils::LoadStringW(IDS_HISTORY_RECORD_VALUE)
                                 .arg(value.key, HistoryTexts::Value(drive.drive, value.key, value.before, shown),
                                      HistoryTexts::Value(drive.drive, value.key, value.after, shown), result));
            }
        }
        return lines;
    }

    CommissioningRecord m_record;
    QStringList m_details;
};

} // namespace

namespace HistoryRowSources {

HistoryRows Snapshots(const CINV_Project &project, const QString &drive)
{
    HistoryRows rows;
    for (const Snapshot &snapshot : project.storedHistory().history().snapshots) {
        // A snapshot of the whole project has an empty drive, so it is listed for the whole
        // project but not for a single drive.
        if (drive.isEmpty() || snapshot.drive == drive)
            rows.push_back(std::make_unique<CSnapshotRow>(snapshot));
    }
    return rows;
}

HistoryRows Records(const CINV_Project &project, const QString &drive)
{
    HistoryRows rows;
    // Made once for all rows, so that they are worded from the same values.
    const HistoryTexts::ValueText shown = HistoryTexts::ValuesOf(project.GetProjectItem());
    for (const CommissioningRecord &record : project.storedHistory().history().records) {
        const bool holds = std::any_of(record.drives.begin(), record.drives.end(),
                                       [&drive](const CommissioningDrive &each) { return each.drive == drive; });
        if (drive.isEmpty() || holds)
            rows.push_back(std::make_unique<CRecordRow>(record, drive, shown));
    }
    return rows;
}

HistoryRows Saves(const CINV_Project &project, const QString &drive)
{
    HistoryRows rows;
    const CProjectHistory &history = project.storedHistory().history();
    const HistoryTexts::ValueText shown = HistoryTexts::ValuesOf(project.GetProjectItem());
    // The subtraction needs save to point into history.journal itself: the third entry gives index
    // 2, which the row later hands to TreeOfSave().
    for (const JournalEntry *save : history.SavesOf(drive))
        rows.push_back(std::make_unique<CSaveRow>(*save, std::size_t(save - history.journal.data()), drive, shown));
    return rows;
}

} // namespace HistoryRowSources
