#pragma once

#include "pellux/ParameterValue.h"

#include <QList>
#include <QString>

class IItem;

// The values of a project's drives as every report form lists them.
struct DriveReport
{
    QString name;
    QString model;
    QString version;
    QList<ParameterValue> values;
};

struct ProjectReport
{
    QString project;
    QList<DriveReport> drives;
};

// Which drives and values a report takes.
struct ReportFilter
{
    QString drive;            // empty: every drive
    bool changedOnly = false; // only values that differ from their defaults
};

namespace Report {
// Null or a project item without drives gives a report without drives.
ProjectReport FromProject(const IItem *projectItem, const ReportFilter &filter);
// The drives that FromProject takes, in its order, and the report of one of
// them: a large project's report made a drive at a time.
QList<const IItem *> DrivesOf(const IItem *projectItem, const ReportFilter &filter);
DriveReport FromDrive(const IItem &drive, bool changedOnly);
// A drive, or an item below one such as a group its view shows: that
// item's values under its drive.
ProjectReport FromItem(const IItem *item, bool changedOnly);
// True when the project item has a drive of that name.
bool HasDrive(const IItem *projectItem, const QString &drive);
} // namespace Report
