#include "items/LineWork.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/DriveSteps.h"
#include "link/LinkTrafficLog.h"
#include "model/DriveModel.h"
#include "model/PluginOptionKeys.h"
#include "model/PropertyGroup.h"

#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

#include <QSysInfo>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

std::vector<CDriveItem *> LineWork::DrivesOf(const IItem &project)
{
    std::vector<CDriveItem *> drives;
    for (IItem *child : project.GetChildren()) {
        auto *drive = dynamic_cast<CDriveItem *>(child);
        if (drive && drive->GetData().GetModel() && drive->GetData().FindGroup(ConnectionSettings::kGroupName))
            drives.push_back(drive);
    }
    return drives;
}

LineDrive LineWork::ToLineDrive(const CDriveItem &drive)
{
    const CDriveData &data = drive.GetData();
    LineDrive line{drive.GetName(), data.GetConnectionSettings(), data.GetModel(), {}};
    for (const ParameterGroupInfo &group : data.GetModel()->GetGroups()) {
        const CPropertyGroup *values = data.FindGroup(group.name.en);
        if (!values)
            continue;
        for (const ParameterInfo &parameter : group.parameters) {
            if (values->Contains(parameter.code))
                line.values.push_back({group.name.en, &parameter, values->GetInt(parameter.code, 0)});
        }
    }
    return line;
}

std::vector<LineDrive> LineWork::ToLineDrives(const std::vector<CDriveItem *> &drives)
{
    std::vector<LineDrive> line;
    line.reserve(drives.size());
    for (const CDriveItem *drive : drives)
        line.push_back(ToLineDrive(*drive));
    return line;
}

int LineWork::ParallelDrives()
{
    return std::clamp(int(CAppOptions::GetInstance().Get(PluginOpt::kLineTcpDrivesAtOnce)), 1,
                      PluginOpt::kMaxLineTcpDrivesAtOnce);
}

int LineWork::ApplyRead(DriveContext &context, const IItem &project, const std::vector<CDriveItem *> &drives,
                        const std::vector<LineDriveResult> &results)
{
    auto step = std::make_unique<QUndoCommand>();
    int read = 0;
    for (size_t at = 0; at < drives.size() && at < results.size(); ++at) {
        if (!results[at].read)
            continue;
        ++read;
        CDriveItem &drive = *drives[at];
        std::vector<ValueChange> changes;
        for (const LinkValue &value : *results[at].read) {
            if (std::optional<ValueChange> change = drive.GetData().ChangeOf(value.group, value.parameter->code,
                                                                             value.value))
                changes.push_back(*change);
        }
        if (!changes.empty())
            new CValueChangeStep(drive, std::move(changes), QString(), nullptr, step.get());
    }
    if (step->childCount() > 0) {
        step->setText(context.Text(IDS_VELMORA_STEP_READ_LINE).arg(read));
        DriveSteps::Apply(context, project, step.release());
    }
    return read;
}

namespace {
QString userName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        if (const QString user = qEnvironmentVariable(variable); !user.isEmpty())
            return user;
    }
    return QString();
}

QString connectionOf(const ConnectionSettings &settings)
{
    const QString at = settings.transport == ConnectionSettings::Rtu
                           ? settings.SerialPortName()
                           : settings.HostText() + u':' + QString::number(settings.port);
    return at + QStringLiteral(" unit ") + QString::number(settings.unitId);
}

CommissioningDrive::Outcome outcomeOf(LineDriveState state)
{
    switch (state) {
    case LineDriveState::Done:
        return CommissioningDrive::done;
    case LineDriveState::OtherDrive:
        return CommissioningDrive::otherDrive;
    case LineDriveState::Failed:
        return CommissioningDrive::failed;
    default:
        return CommissioningDrive::cancelled;
    }
}

QString keyOf(const QString &group, const ParameterInfo &parameter)
{
    return group + u'/' + parameter.code;
}

// The values the read puts into the project: those it changes.
void addReadValues(const CDriveItem *drive, const LineDriveResult &result, CommissioningDrive &record)
{
    if (!drive || !result.read)
        return;
    for (const LinkValue &value : *result.read) {
        if (const std::optional<ValueChange> change = drive->GetData().ChangeOf(value.group, value.parameter->code,
                                                                                value.value)) {
            const CPropertyGroup *group = drive->GetData().FindGroup(value.group);
            const QString before = group && group->Contains(value.parameter->code)
                                       ? QString::number(group->GetInt(value.parameter->code, 0))
                                       : QString();
            record.values.push_back({keyOf(value.group, *value.parameter), before, QString::number(value.value),
                                     CommissioningValue::read, QString()});
        }
    }
}

void addWrittenValues(const DriveContext &context, const LineDriveResult &result, CommissioningDrive &record)
{
    for (const LineWrittenValue &value : result.written) {
        CommissioningValue kept{keyOf(value.group, *value.parameter), QString::number(value.before),
                                QString::number(value.value), CommissioningValue::notSent, QString()};
        if (value.result == LineWrittenValue::Result::Confirmed)
            kept.result = CommissioningValue::confirmed;
        else if (value.result == LineWrittenValue::Result::Refused) {
            kept.result = CommissioningValue::refused;
            kept.detail = value.fault == LinkFault::None ? context.Text(IDS_VELMORA_WRITE_ALL_READ_BACK_OTHER)
                                                         : LineWork::FaultText(context, value.fault, value.exception);
        }
        record.values.push_back(kept);
    }
}
} // namespace

CommissioningRecord LineWork::RecordOf(const DriveContext &context, const CLineRun &run,
                                       const std::vector<CDriveItem *> &drives)
{
    CommissioningRecord record;
    record.kind = run.GetKind() == CLineRun::Kind::Write ? CommissioningRecord::writeAll : CommissioningRecord::readAll;
    record.time = QDateTime::currentDateTimeUtc();
    record.user = userName();
    record.computer = QSysInfo::machineHostName();
    for (size_t at = 0; at < run.GetDrives().size() && at < run.GetResults().size(); ++at) {
        const LineDrive &drive = run.GetDrives()[at];
        const LineDriveResult &result = run.GetResults()[at];
        CommissioningDrive kept;
        kept.drive = drive.name;
        kept.connection = connectionOf(drive.settings);
        if (result.found) {
            kept.model = result.found->model;
            kept.version = result.found->version;
        }
        kept.outcome = outcomeOf(result.state);
        if (result.state == LineDriveState::Failed)
            kept.detail = FaultText(context, result.fault, result.exception);
        if (run.GetKind() == CLineRun::Kind::Write)
            addWrittenValues(context, result, kept);
        else
            addReadValues(at < drives.size() ? drives[at] : nullptr, result, kept);
        record.drives.push_back(std::move(kept));
    }
    return record;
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
        return context.Text(IDS_VELMORA_LINK_FAULT_EXCEPTION)
            .arg(QStringLiteral("%1").arg(exception, 2, 16, QLatin1Char('0')).toUpper(),
                 CLinkTrafficLog::ExceptionName(context, exception));
    case LinkFault::Cancelled:
        return context.Text(IDS_VELMORA_LINK_FAULT_CANCELLED);
    case LinkFault::Settings:
        return context.Text(IDS_VELMORA_LINK_FAULT_SETTINGS);
    case LinkFault::None:
        return context.Text(IDS_VELMORA_LINK_NOT_KEPT);
    case LinkFault::Garbled:
        break;
    }
    return context.Text(IDS_VELMORA_LINK_FAULT_GARBLED);
}
