/*
 * Turns a tree of items into plain report data. DrivesOf picks the drives among a project's
 * children, FromProject builds one report for each of them, and FromItem starts lower in the tree
 * and climbs to the drive. Both ways end in driveReport, which takes the heading from the drive
 * and the values from an item that may be a different one.
 */
#include "report/ProjectReport.h"

#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"

#include <algorithm>

namespace {

// The values of the item under the drive's name, model and version.
DriveReport driveReport(const IItem &drive, const IItem &item, bool changedOnly)
{
    DriveReport report;
    report.name = drive.GetName();
    const IDriveData *data = drive.GetDriveData();
    // Without drive data or model information the model and version stay empty; the name and the
    // values are filled all the same.
    if (const IModelDescription *model = data ? data->GetModelInfo() : nullptr) {
        report.model = model->GetModel();
        report.version = model->GetVersion();
    }
    report.values = item.GetParameterValues();
    // A drive with no changed value stays in the report with an empty list.
    if (changedOnly)
        report.values.removeIf([](const ParameterValue &value) { return !value.changed; });
    return report;
}

} // namespace

namespace Report {

ProjectReport FromProject(const IItem *projectItem, const ReportFilter &filter)
{
    ProjectReport report;
    if (!projectItem)
        return report;
    report.project = projectItem->GetName();
    for (const IItem *drive : DrivesOf(projectItem, filter))
        report.drives.append(FromDrive(*drive, filter.changedOnly));
    return report;
}

QList<const IItem *> DrivesOf(const IItem *projectItem, const ReportFilter &filter)
{
    QList<const IItem *> drives;
    if (!projectItem)
        return drives;
    for (const IItem *drive : projectItem->GetChildren()) {
        // A child without drive data is left out even when its name matches the filter.
        if (drive->GetDriveData() && (filter.drive.isEmpty() || drive->GetName() == filter.drive))
            drives.append(drive);
    }
    return drives;
}

DriveReport FromDrive(const IItem &drive, bool changedOnly)
{
    return driveReport(drive, drive, changedOnly);
}

ProjectReport FromItem(const IItem *item, bool changedOnly)
{
    ProjectReport report;
    // The nearest item with drive data wins, starting with the item itself; a null item or a chain
    // without a drive gives an empty report.
    const IItem *drive = item;
    while (drive && !drive->GetDriveData())
        drive = drive->GetParent();
    if (!drive)
        return report;
    if (const IItem *project = drive->GetParent())
        report.project = project->GetName();
    report.drives.append(driveReport(*drive, *item, changedOnly));
    return report;
}

bool HasDrive(const IItem *projectItem, const QString &drive)
{
    if (!projectItem)
        return false;
    // The name has to match exactly, including case.
    const QList<IItem *> &drives = projectItem->GetChildren();
    return std::any_of(drives.begin(), drives.end(), [&drive](const IItem *item) { return item->GetName() == drive; });
}

} // namespace Report
