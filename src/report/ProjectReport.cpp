#include "report/ProjectReport.h"

#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"

#include <algorithm>

namespace {

DriveReport driveReport(const IItem &drive, bool changedOnly)
{
    DriveReport report;
    report.name = drive.GetName();
    const IDriveData *data = drive.GetDriveData();
    if (const IModelDescription *model = data ? data->GetModelInfo() : nullptr) {
        report.model = model->GetModel();
        report.version = model->GetVersion();
    }
    report.values = drive.GetParameterValues();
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
    for (const IItem *drive : projectItem->GetChildren()) {
        if (drive->GetDriveData() && (filter.drive.isEmpty() || drive->GetName() == filter.drive))
            report.drives.append(driveReport(*drive, filter.changedOnly));
    }
    return report;
}

ProjectReport FromDrive(const IItem *driveItem, bool changedOnly)
{
    ProjectReport report;
    if (!driveItem || !driveItem->GetDriveData())
        return report;
    if (const IItem *project = driveItem->GetParent())
        report.project = project->GetName();
    report.drives.append(driveReport(*driveItem, changedOnly));
    return report;
}

bool HasDrive(const IItem *projectItem, const QString &drive)
{
    if (!projectItem)
        return false;
    const QList<IItem *> &drives = projectItem->GetChildren();
    return std::any_of(drives.begin(), drives.end(), [&drive](const IItem *item) { return item->GetName() == drive; });
}

} // namespace Report
