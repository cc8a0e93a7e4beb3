/*
 * Words the records of a project history with resource strings whose placeholders take names,
 * values and times. ChangeLines picks the changes of a drive and ChangeLine words each by its
 * kind, passing old and new values through Value, which asks a callback for the shown form. Listed
 * then cuts the lines to a bound.
 */
#include "project/HistoryTexts.h"

#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <algorithm>

namespace {
// A rename is also found under the old name, which it keeps in before. The kind is tested because
// before holds a value or a version in other changes, and that text could equal a drive's name.
bool names(const JournalChange &change, const QString &drive)
{
    return change.drive == drive || (change.kind == JournalChange::driveRenamed && change.before == drive);
}
} // namespace

namespace HistoryTexts {

QString Time(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString TimeAndUser(const QDateTime &time, const QString &user)
{
    return user.isEmpty() ? Time(time) : Utils::LoadStringW(IDS_HISTORY_BY).arg(Time(time), user);
}

ValueText ValuesOf(const IItem *projectItem)
{
    // The function keeps the bare item pointer and looks the drive up afresh on each call; without
    // a project it loops over an empty list and returns an empty text.
    return [projectItem](const QString &drive, const QString &key, const QString &stored) {
        const QList<IItem *> none;
        for (const IItem *item : projectItem ? projectItem->GetChildren() : none) {
            if (item->GetName() == drive && item->GetDriveData())
                return item->GetDriveData()->ShownValue(key.section(u'/', 0, -2), key.section(u'/', -1), stored);
        }
        return QString();
    };
}

QString Value(const QString &drive, const QString &key, const QString &stored, const ValueText &shown)
{
    if (stored.isEmpty())
        return Utils::LoadStringW(IDS_HISTORY_NO_VALUE);
    // An empty std::function throws when called, so it is tested first; callers may pass none.
    const QString text = shown ? shown(drive, key, stored) : QString();
    return text.isEmpty() ? stored : text;
}

QString ChangeLine(const JournalChange &c, const ValueText &shown)
{
    switch (c.kind) {
    case JournalChange::value:
        // All texts go in through one arg call, so a "%1" inside a drive's name or a value is not
        // taken for a placeholder, as it would be in a chain of calls.
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_VALUE)
            .arg(c.drive, c.key, Value(c.drive, c.key, c.before, shown), Value(c.drive, c.key, c.after, shown));
    case JournalChange::driveAdded:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_ADDED).arg(c.drive);
    case JournalChange::driveRemoved:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_REMOVED).arg(c.drive);
    case JournalChange::driveRenamed:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_RENAMED).arg(c.before, c.after);
    case JournalChange::versionMoved:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_VERSION).arg(c.drive, c.before, c.after);
    case JournalChange::linkRead:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_READ).arg(c.drive, c.after, c.key);
    case JournalChange::linkWritten:
        return Utils::LoadStringW(IDS_HISTORY_CHANGE_WRITTEN).arg(c.drive, c.after, c.key);
    }
    // Reached with a number outside the enumeration. The switch has no default, so a compiler can
    // warn about a kind without a text.
    return {};
}

QStringList ChangeLines(const std::vector<JournalChange> &changes, const QString &drive, const ValueText &shown)
{
    QStringList lines;
    for (const JournalChange &change : changes) {
        if (drive.isEmpty() || names(change, drive))
            lines.append(ChangeLine(change, shown));
    }
    return lines;
}

QString Listed(const QStringList &lines, int max)
{
    QStringList shown = lines.mid(0, max);
    // With max 3 and five lines the result has four: the first three and one that counts the other
    // 2.
    if (lines.size() > max)
        shown.append(Utils::LoadStringW(IDS_HISTORY_MORE_LINES).arg(lines.size() - max));
    return shown.join(u'\n');
}

QString Scope(const Snapshot &snapshot)
{
    return snapshot.drive.isEmpty() ? Utils::LoadStringW(IDS_HISTORY_OF_PROJECT)
                                    : Utils::LoadStringW(IDS_HISTORY_OF_DRIVE).arg(snapshot.drive);
}

QString Choice(const Snapshot &snapshot)
{
    const QString scope = snapshot.drive.isEmpty() ? Utils::LoadStringW(IDS_HISTORY_SCOPE_PROJECT) : snapshot.drive;
    return Utils::LoadStringW(IDS_HISTORY_SNAPSHOT_CHOICE).arg(scope, snapshot.name, Time(snapshot.time));
}

} // namespace HistoryTexts
