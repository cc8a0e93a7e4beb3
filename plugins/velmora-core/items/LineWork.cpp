/*
 * Links a run over the line's drives with the project: it picks the drives that take part,
 * describes them for the run and puts the values read back as one undoable step. DrivesOf,
 * ToLineDrives and ApplyRead share one order, and a result finds its drive by index alone. The
 * list of drives must therefore stay unchanged, with its items alive, from the run until
 * ApplyRead.
 */
#include "items/LineWork.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/DriveSteps.h"
#include "link/LineProject.h"
#include "link/LinkTrafficLog.h"
#include "model/DriveModel.h"
#include "model/PluginOptionKeys.h"
#include "model/PropertyGroup.h"

#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

#include <QUndoCommand>

#include <algorithm>
#include <memory>

std::vector<CDriveItem *> LineWork::DrivesOf(const IItem &project)
{
    std::vector<CDriveItem *> drives;
    for (IItem *child : project.GetChildren()) {
        auto *drive = dynamic_cast<CDriveItem *>(child);
        if (drive && drive->GetData().GetModel() && LineProject::HasConnectionSettings(drive->GetData()))
            drives.push_back(drive);
    }
    return drives;
}

std::vector<LineDrive> LineWork::ToLineDrives(const std::vector<CDriveItem *> &drives)
{
    // Fetched once, so that all drives of the run get the same defaults.
    const ConnectionSettings defaults = ConnectionSettings::Defaults(CAppOptions::GetInstance());
    std::vector<LineDrive> line;
    line.reserve(drives.size());
    for (CDriveItem *drive : drives)
        line.push_back(LineProject::DriveOf(drive->GetName(), drive->GetData(), drive->GetData().GetModel(), defaults));
    return line;
}

int LineWork::ApplyRead(DriveContext &context, const IItem &project, const std::vector<CDriveItem *> &drives,
                        const std::vector<LineDriveResult> &results)
{
    auto step = std::make_unique<QUndoCommand>();
    int read = 0;
    // Stops at the shorter list, so drives without a result are left as they are.
    for (size_t at = 0; at < drives.size() && at < results.size(); ++at) {
        if (!results[at].read)
            continue;
        // Counted before the values are compared: with three drives read and one already matching
        // the project, the result and the step's text say 3, while the step holds two children.
        ++read;
        CDriveItem &drive = *drives[at];
        std::vector<ValueChange> changes;
        for (const LinkValue &value : *results[at].read) {
            if (std::optional<ValueChange> change = drive.GetData().ChangeOf(value.group, value.parameter->code,
                                                                             value.value))
                changes.push_back(*change);
        }
        // The parent step owns the child. No view is named as showing the values already, since
        // they come from the drive and not from an edit.
        if (!changes.empty())
            new CValueChangeStep(drive, std::move(changes), QString(), nullptr, step.get());
    }
    // Without a child nothing differs from the project, and the history gets no empty entry.
    if (step->childCount() > 0) {
        step->setText(context.Text(IDS_VELMORA_STEP_READ_LINE).arg(read));
        DriveSteps::Apply(context, project, step.release());
    }
    return read;
}

bool LineWork::KeepRecord(const DriveContext &context, const CommissioningRecord &record)
{
    return context.pAppImpl && context.pAppImpl->AddCommissioningRecord(record);
}

QString LineWork::FaultText(const DriveContext &context, LinkFault fault, int exception)
{
    switch (fault) {
    case LinkFault::Refused:
        return context.Text(IDS_VELMORA_LINK_FAULT_REFUSED);
    case LinkFault::Lost:
        return context.Text(IDS_VELMORA_LINK_FAULT_LOST);
    case LinkFault::TimeOut:
        return context.Text(IDS_VELMORA_LINK_FAULT_TIMEOUT);
    case LinkFault::Exception:
        // The code is shown as at least two hexadecimal digits, 2 as "02" and 11 as "0B". It is
        // formatted on its own so that toUpper leaves the rest of the sentence alone.
        return context.Text(IDS_VELMORA_LINK_FAULT_EXCEPTION)
            .arg(QStringLiteral("%1").arg(exception, 2, 16, QLatin1Char('0')).toUpper(),
                 CLinkTrafficLog::ExceptionName(context, exception));
    case LinkFault::Cancelled:
        return context.Text(IDS_VELMORA_LINK_FAULT_CANCELLED);
    case LinkFault::Settings:
        return context.Text(IDS_VELMORA_LINK_FAULT_SETTINGS);
    case LinkFault::None:
        return context.Text(IDS_VELMORA_LINK_NOT_KEPT);
    // Shares the text after the switch, which also serves a value outside the enumeration.
    case LinkFault::Garbled:
        break;
    }
    return context.Text(IDS_VELMORA_LINK_FAULT_GARBLED);
}
