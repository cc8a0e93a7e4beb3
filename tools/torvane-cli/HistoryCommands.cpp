/*
 * Prints a project's saves and commissioning records, and lists, takes, restores and compares its
 * named snapshots. Both commands parse their arguments first and then open the project through a
 * HistorySession, which holds the reader and the project for the run. runHistory merges saves and
 * records by time. runSnapshot branches on the action; take and restore end by saving the project
 * in place, while restore and diff work from the same RestoreReport.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "report/RecordReport.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

// Exit codes of snapshot diff, as diff gives them.
constexpr int kEqual = 0;
constexpr int kDifferent = 1;
// Also stands for bad arguments, a project that does not open and a snapshot that is not found, so
// that 1 keeps its one meaning.
constexpr int kError = 2;

// Text and JSON output share these words, so a change here changes both formats. A kind outside
// the list gives an empty word.
const char *kindWord(JournalChange::Kind kind)
{
    switch (kind) {
    case JournalChange::value:
        return "value";
    case JournalChange::driveAdded:
        return "added";
    case JournalChange::driveRemoved:
        return "removed";
    case JournalChange::driveRenamed:
        return "renamed";
    case JournalChange::versionMoved:
        return "version";
    case JournalChange::linkRead:
        return "read";
    case JournalChange::linkWritten:
        return "written";
    }
    return "";
}

// In UTC, so that the output does not depend on the computer's time zone: 14:30 at UTC+2 ends in
// 12:30:00Z.
QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// The leading tab sets a change off from the line of its save. An empty field keeps its tab, so
// the columns stay in place.
void printChange(const JournalChange &c)
{
    Cli::out() << '\t' << kindWord(c.kind) << '\t' << c.drive << '\t' << c.key << '\t' << c.before << '\t' << c.after
               << '\n';
}

QJsonObject changeJson(const JournalChange &c)
{
    return {{QStringLiteral("kind"), QString::fromLatin1(kindWord(c.kind))},
            {QStringLiteral("drive"), c.drive},
            {QStringLiteral("key"), c.key},
            {QStringLiteral("before"), c.before},
            {QStringLiteral("after"), c.after}};
}

QJsonObject saveJson(const JournalEntry &save)
{
    QJsonArray changes;
    for (const JournalChange &c : save.changes)
        changes.append(changeJson(c));
    QJsonObject object{{QStringLiteral("time"), timeText(save.time)},
                       {QStringLiteral("user"), save.user},
                       {QStringLiteral("changes"), changes}};
    // These two keys are present only for a folded entry, so a reader of the JSON can tell one by
    // them.
    if (save.IsFolded()) {
        object.insert(QStringLiteral("foldedBefore"), timeText(save.foldedBefore));
        object.insert(QStringLiteral("foldedSaves"), qint64(save.foldedSaves));
    }
    return object;
}

// A save's lines: its time and user, then a change a line (only the drive's, when one is named).
void printSave(const JournalEntry &save, const QString &drive)
{
    // A folded entry is done with this one line; neither a user nor changes are printed for it.
    if (save.IsFolded()) {
        Cli::out() << "saves before " << timeText(save.foldedBefore) << " (" << save.foldedSaves << ")\n";
        return;
    }
    Cli::out() << "save " << timeText(save.time) << ' ' << save.user << '\n';
    for (const JournalChange &c : save.changes) {
        // A rename counts for the old name as well: one whose before is M1 is shown for --drive
        // M1, though its drive field may hold another name.
        if (drive.isEmpty() || c.drive == drive || (c.kind == JournalChange::driveRenamed && c.before == drive))
            printChange(c);
    }
}

// The record with only that drive's part, when one is named.
CommissioningRecord recordOf(const CommissioningRecord &record, const QString &drive)
{
    // Works on a copy, because the record belongs to the history and has to keep its other drives.
    CommissioningRecord shown = record;
    if (!drive.isEmpty())
        std::erase_if(shown.drives, [&drive](const CommissioningDrive &recorded) { return recorded.drive != drive; });
    return shown;
}

// A record's lines: its kind, time, user and computer, then a drive a line
// and each of its values a line.
void printRecord(const CommissioningRecord &record)
{
    Cli::out() << "record " << Report::KindWord(record.kind) << ' ' << timeText(record.time) << ' ' << record.user
               << " on " << record.computer << '\n';
    for (const CommissioningDrive &drive : record.drives) {
        Cli::out() << "\tdrive\t" << drive.drive << '\t' << drive.connection << '\t' << drive.model << ' '
                   << drive.version << '\t' << Report::OutcomeWord(drive.outcome) << '\t' << drive.detail << '\n';
        // Each value line repeats the name of its drive, so that it can be understood without the
        // drive line above it.
        for (const CommissioningValue &value : drive.values)
            Cli::out() << "\tvalue\t" << drive.drive << '\t' << value.key << '\t' << value.before << '\t' << value.after
                       << '\t' << Report::ResultWord(value.result) << '\t' << value.detail << '\n';
    }
}

// The options after FILE, and the project it names open; the project goes before the reader.
class HistorySession
{
public:
    ~HistorySession() { project.reset(); }

    bool open(const QString &file)
    {
        project = reader.open(file);
        return project != nullptr;
    }
    // Needs a project: the pointer is null until open has succeeded.
    CProjectHistory &history() const { return project->storedHistory().history(); }
    // The snapshot of that name for the drive, or null after a message.
    const Snapshot *snapshot(const QString &name, const QString &drive) const
    {
        const Snapshot *found = history().FindSnapshot(name, drive);
        if (!found)
            Cli::err() << "torvane-cli: there is no snapshot '" << name << "'"
                       << (drive.isEmpty() ? QString() : QStringLiteral(" of drive '%1'").arg(drive)) << '.'
                       << Qt::endl;
        return found;
    }
    // Saves the project in place through the program's own Save. The exit code.
    int save() { return reader.save(*project); }

    Cli::ProjectReader reader;
    std::unique_ptr<CINV_Project> project;
};

int runHistory(const QStringList &arguments)
{
    QStringList args = arguments;
    // Taken out before FILE is read, so that --json may stand anywhere, even in front of it.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.isEmpty() || args.first().isEmpty())
        return Cli::usageError(kHistoryCommand);
    const QString file = args.takeFirst();
    QString drive;
    if (!Cli::readOptions(args, {{QStringLiteral("--drive"), &drive}}))
        return Cli::usageError(kHistoryCommand);
    HistorySession session;
    // The drive found is not used; the lookup is there to end the command with a failure before
    // anything is printed when the project has no such drive.
    if (!session.open(file) || (!drive.isEmpty() && !Cli::ProjectReader::find(*session.project, drive, file)))
        return Cli::kFailure;
    // Saves and records together, newest first; a record after a save of its time.
    const std::vector<const JournalEntry *> saves = session.history().SavesOf(drive);
    const std::vector<const CommissioningRecord *> records = session.history().RecordsOf(drive);
    QJsonArray array;
    auto save = saves.begin();
    auto record = records.begin();
    while (save != saves.end() || record != records.end()) {
        // Takes the later of the two heads, or the only one left; the tests for the end come
        // before an iterator is followed. On equal times >= prefers the record: a save and a
        // record both of 10:00 come out as record, then save, which is newest first when the
        // record was made after the save.
        const bool recordFirst = record != records.end() && (save == saves.end() || (*record)->time >= (*save)->time);
        if (recordFirst) {
            const CommissioningRecord shown = recordOf(**record++, drive);
            if (json)
                array.append(Report::RecordJson(shown));
            else
                printRecord(shown);
        } else if (json) {
            array.append(saveJson(**save++));
        } else {
            printSave(**save++, drive);
        }
    }
    // The array is printed in one piece at the end, so a project without saves and records still
    // gives valid JSON, an empty array.
    if (json)
        Cli::out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return Cli::kSuccess;
}

struct SnapshotRequest
{
    QString action;
    QString file;
    QString name;
    QString drive;
    QString note;
};

// Stores the action and the file before it checks the rest, so that runSnapshot can recognise a
// faulty diff after a false. With fewer than two arguments, or an empty file name, the action
// stays empty and the line is treated as wrong usage.
bool readSnapshotRequest(QStringList args, SnapshotRequest &request)
{
    if (args.size() < 2 || args[1].isEmpty())
        return false;
    request.action = args.takeFirst();
    request.file = args.takeFirst();
    if (request.action == u"list")
        return args.isEmpty();
    QList<std::pair<QString, QString *>> options{{QStringLiteral("--name"), &request.name},
                                                 {QStringLiteral("--drive"), &request.drive}};
    if (request.action == u"take")
        options.append({QStringLiteral("--note"), &request.note});
    else if (request.action != u"restore" && request.action != u"diff")
        return false;
    // A missing --name leaves the name empty, so this test makes the option required; list has
    // already returned.
    return Cli::readOptions(args, options) && !request.name.isEmpty();
}

int listSnapshots(const HistorySession &session)
{
    // A line break in a note becomes a space, so that each snapshot's note stays on its line. The
    // replacement is made in a copy, and the stored note keeps its breaks.
    for (const Snapshot &s : session.history().snapshots)
        Cli::out() << s.name << '\t' << s.drive << '\t' << timeText(s.time) << '\t' << s.user << '\t'
                   << QString(s.note).replace(u'\n', u' ') << '\n';
    return Cli::kSuccess;
}

int takeSnapshot(HistorySession &session, const SnapshotRequest &request)
{
    IItem *drive = request.drive.isEmpty() ? nullptr
                                           : Cli::ProjectReader::find(*session.project, request.drive, request.file);
    // A null drive tells Take that none was named, so a named drive that is not found has to stop
    // here; Take could not tell the two apart.
    if (!request.drive.isEmpty() && !drive)
        return Cli::kFailure;
    switch (ProjectSnapshots::Take(*session.project, request.name, request.note, drive)) {
    case ProjectSnapshots::TakeResult::taken:
        return session.save();
    case ProjectSnapshots::TakeResult::nameTaken:
        Cli::err() << "torvane-cli: there is a snapshot '" << request.name.trimmed() << "' already." << Qt::endl;
        return Cli::kFailure;
    // readSnapshotRequest has refused an empty name already; this is for a name that Take itself
    // does not accept, and it counts as wrong usage.
    case ProjectSnapshots::TakeResult::noName:
        return Cli::usageError(kSnapshotCommand);
    case ProjectSnapshots::TakeResult::notStored:
        break;
    }
    Cli::err() << "torvane-cli: the project could not be stored." << Qt::endl;
    return Cli::kFailure;
}

// The report has to be made before Restore, which would remove the differences it lists. Its lines
// are therefore printed even when Restore or the save then fails, and only the exit code tells
// whether the file was changed.
int restoreSnapshot(HistorySession &session, const Snapshot &snapshot)
{
    // The report first: what the restore changes, now before and the snapshot after.
    for (const JournalChange &c : ProjectSnapshots::RestoreReport(*session.project, snapshot))
        printChange(c);
    if (!ProjectSnapshots::Restore(*session.project, snapshot)) {
        Cli::err() << "torvane-cli: no drive of the snapshot is in the project." << Qt::endl;
        return Cli::kFailure;
    }
    return session.save();
}

// RestoreReport has the project's value as before and the snapshot's as after, so each change is
// turned round for printing: 50 in the snapshot and 60 in the project is reported as 60, 50 and
// printed as 50, 60.
int diffSnapshot(const HistorySession &session, const Snapshot &snapshot)
{
    const std::vector<JournalChange> changes = ProjectSnapshots::RestoreReport(*session.project, snapshot);
    // As diff SNAPSHOT NOW: the snapshot's value, then the project's.
    for (const JournalChange &c : changes)
        printChange({c.kind, c.drive, c.key, c.after, c.before});
    return changes.empty() ? kEqual : kDifferent;
}

int runSnapshot(const QStringList &args)
{
    SnapshotRequest request;
    if (!readSnapshotRequest(args, request))
        return request.action == u"diff" ? kError : Cli::usageError(kSnapshotCommand);
    const bool diff = request.action == u"diff";
    HistorySession session;
    if (!session.open(request.file))
        return diff ? kError : Cli::kFailure;
    if (request.action == u"list")
        return listSnapshots(session);
    if (request.action == u"take")
        return takeSnapshot(session, request);
    // Only restore and diff get this far, since readSnapshotRequest lets no other action through.
    const Snapshot *snapshot = session.snapshot(request.name, request.drive);
    if (!snapshot)
        return diff ? kError : Cli::kFailure;
    // A copy: the restore's save may fold the history that holds it.
    const Snapshot chosen = *snapshot;
    return diff ? diffSnapshot(session, chosen) : restoreSnapshot(session, chosen);
}

} // namespace

const CliCommand kHistoryCommand = {
    "history", "FILE [--drive NAME] [--json]",
    "prints the journal of the project's saves and its commissioning records, newest first: each save's time and "
    "user, then a change a line (kind, drive, key, before, after); each record's kind, time, user and computer, then "
    "a line a drive (drive, name, connection, model and version, outcome, detail) and a line a value (value, drive, "
    "key, before, after, result, detail)",
    runHistory};

const CliCommand kSnapshotCommand = {
    "snapshot",
    "list FILE | take FILE --name NAME [--drive NAME] [--note TEXT] | restore FILE --name NAME [--drive NAME] | "
    "diff FILE --name NAME [--drive NAME]",
    "lists, takes or restores the project's named snapshots (take and restore save FILE), or compares one with the "
    "project (exit 0 equal, 1 different, 2 error)",
    runSnapshot};
