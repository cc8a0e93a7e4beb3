#pragma once

#include "project/ProjectHistory.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class IItem;

// The history's records in the interface's language, as the History pane,
// the restore question and the compare dialog's snapshot list show them.
namespace HistoryTexts {

// Local time to the minute.
QString Time(const QDateTime &time);
// "time by user", or the time alone when no user was recorded.
QString TimeAndUser(const QDateTime &time, const QString &user);
// A stored value of a drive's parameter (key "GROUP/CODE") as the views
// show it; empty where it cannot tell, and the stored text is shown.
using ValueText = std::function<QString(const QString &drive, const QString &key, const QString &stored)>;
// The values as the drives of the project show them now; call it while the
// tree stands, as it looks the drives up by name.
ValueText ValuesOf(const IItem *projectItem);
// The stored value as shown says, else as stored; "none" for an empty one.
QString Value(const QString &drive, const QString &key, const QString &stored, const ValueText &shown);
QString ChangeLine(const JournalChange &change, const ValueText &shown);
// The lines of the changes that name the drive (empty: of every change).
QStringList ChangeLines(const std::vector<JournalChange> &changes, const QString &drive, const ValueText &shown);
// At most max lines, then one that counts the rest.
QString Listed(const QStringList &lines, int max);
// "Of the whole project" or "Of drive NAME".
QString Scope(const Snapshot &snapshot);
// "DRIVE: NAME (TIME)", the whole project named as the scope selector names it.
QString Choice(const Snapshot &snapshot);

} // namespace HistoryTexts
