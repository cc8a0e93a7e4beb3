#pragma once

#include "project/ProjectHistory.h"

#include <QString>
#include <QStringList>

#include <vector>

// The history's records in the interface's language, as the History pane,
// the restore question and the compare dialog's snapshot list show them.
namespace HistoryTexts {

// Local time to the minute.
QString Time(const QDateTime &time);
// "time by user", or the time alone when no user was recorded.
QString TimeAndUser(const QDateTime &time, const QString &user);
QString ChangeLine(const JournalChange &change);
// The lines of the changes that name the drive (empty: of every change).
QStringList ChangeLines(const std::vector<JournalChange> &changes, const QString &drive);
// At most max lines, then one that counts the rest.
QString Listed(const QStringList &lines, int max);
// "Of the whole project" or "Of drive NAME".
QString Scope(const Snapshot &snapshot);
// "DRIVE: NAME (TIME)", the whole project named as the scope selector names it.
QString Choice(const Snapshot &snapshot);

} // namespace HistoryTexts
