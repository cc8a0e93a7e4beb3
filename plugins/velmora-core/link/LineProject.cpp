#include "link/LineProject.h"

#include "host/IDriveData.h"
#include "model/DriveModel.h"
#include "model/RegisterMap.h"

namespace {
QString keyOf(const QString &group, const ParameterInfo &parameter)
{
    return group + u'/' + parameter.code;
}

CommissioningDrive::Outcome outcomeOf(LineDriveState state)
{
    switch (state) {
    case LineDriveState::OtherDrive:
        return CommissioningDrive::otherDrive;
    case LineDriveState::Unconfirmed:
        return CommissioningDrive::unconfirmed;
    case LineDriveState::Failed:
        return CommissioningDrive::failed;
    case LineDriveState::Cancelled:
        return CommissioningDrive::cancelled;
    default:
        return CommissioningDrive::done;
    }
}

CommissioningValue::Result resultOf(LineWrittenValue::Result result)
{
    switch (result) {
    case LineWrittenValue::Result::Confirmed:
        return CommissioningValue::confirmed;
    case LineWrittenValue::Result::Refused:
        return CommissioningValue::refused;
    case LineWrittenValue::Result::NotSent:
        break;
    }
    return CommissioningValue::notSent;
}

// Why a value was refused: the drive's exception, or a read-back that differed.
QString refusalDetail(const LineWrittenValue &value)
{
    if (value.fault == LinkFault::Exception)
        return QStringLiteral("exception %1").arg(value.exception, 2, 16, QLatin1Char('0'));
    if (value.fault == LinkFault::None)
        return QStringLiteral("read back otherwise");
    return value.error;
}

CommissioningDrive recordDrive(CLineRun::Kind kind, const LineDrive &drive, const LineDriveResult &result)
{
    CommissioningDrive recorded;
    recorded.drive = drive.name;
    recorded.connection = LineProject::ConnectionText(drive.settings);
    if (result.found) {
        recorded.model = result.found->model;
        recorded.version = result.found->version;
    }
    recorded.outcome = outcomeOf(result.state);
    recorded.detail = result.error;
    if (kind == CLineRun::Kind::Read) {
        for (const LinkValue &value : LineProject::ReadChanges(drive, result)) {
            const auto before = std::find_if(drive.values.begin(), drive.values.end(), [&](const LinkValue &held) {
                return held.parameter == value.parameter && held.group == value.group;
            });
            recorded.values.push_back({keyOf(value.group, *value.parameter),
                                       before == drive.values.end() ? QString() : QString::number(before->value),
                                       QString::number(value.value),
                                       CommissioningValue::read,
                                       {}});
        }
        return recorded;
    }
    for (const LineWrittenValue &value : result.written) {
        recorded.values.push_back(
            {keyOf(value.group, *value.parameter), QString::number(value.before), QString::number(value.value),
             resultOf(value.result),
             value.result == LineWrittenValue::Result::Refused ? refusalDetail(value) : QString()});
    }
    return recorded;
}
} // namespace

namespace LineProject {
bool HasConnectionSettings(IDriveData &data)
{
    return !data.GetPropertyGroup(ConnectionSettings::kGroupName)->GetNames().isEmpty();
}

LineDrive DriveOf(const QString &name, IDriveData &data, const CDriveModel *model, const ConnectionSettings &defaults)
{
    LineDrive drive;
    drive.name = name;
    drive.settings = ConnectionSettings::FromGroup(data.GetPropertyGroup(ConnectionSettings::kGroupName), defaults);
    drive.model = model;
    if (!model)
        return drive;
    const CRegisterMap map(*model);
    for (const RegisterBlock &block : map.GetBlocks()) {
        for (const MappedValue &mapped : block.values) {
            const IPropertyGroup *group = data.GetPropertyGroup(mapped.group);
            if (group->GetNames().contains(mapped.parameter->code))
                drive.values.push_back({mapped.group, mapped.parameter, group->GetInt(mapped.parameter->code, 0)});
        }
    }
    return drive;
}

QString ConnectionText(const ConnectionSettings &settings)
{
    const QString where = settings.transport == ConnectionSettings::Rtu
                              ? settings.SerialPortName()
                              : settings.HostText() + u':' + QString::number(settings.port);
    return where + QStringLiteral(" unit ") + QString::number(settings.unitId);
}

std::vector<LinkValue> ReadChanges(const LineDrive &drive, const LineDriveResult &result)
{
    std::vector<LinkValue> changes;
    if (!result.read)
        return changes;
    for (const LinkValue &value : *result.read) {
        const auto held = std::find_if(drive.values.begin(), drive.values.end(), [&](const LinkValue &project) {
            return project.parameter == value.parameter && project.group == value.group;
        });
        if (held == drive.values.end() || held->value != value.value)
            changes.push_back(value);
    }
    return changes;
}

CommissioningRecord RecordOf(const CLineRun &run)
{
    CommissioningRecord record;
    record.kind = run.GetKind() == CLineRun::Kind::Write ? CommissioningRecord::writeAll : CommissioningRecord::readAll;
    for (size_t at = 0; at < run.GetDrives().size(); ++at)
        record.drives.push_back(recordDrive(run.GetKind(), run.GetDrives()[at], run.GetResults()[at]));
    return record;
}
} // namespace LineProject
