/*
 * Turns the results of a scan into drive items and adds them to the project as one undoable step.
 * For each find it looks up the model, builds a temporary drive with a free name, stores the
 * connection settings and reads the values over its own link. A child insertion then records that
 * drive under a shared parent step. The step reaches the project only at the end, so a find
 * without a model or a failed read never stops the others.
 */
#include "items/FoundDrives.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/DriveSteps.h"
#include "link/LinkTrafficLog.h"
#include "model/ModelCatalog.h"
#include "model/ParameterInfo.h"

#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/NameHelper.h"

#include <QSet>

#include <memory>

namespace {
// The settings that found the drive, waiting and retrying as the option page says.
ConnectionSettings keptSettings(const ConnectionSettings &found)
{
    const ConnectionSettings defaults = ConnectionSettings::Defaults(CAppOptions::GetInstance());
    ConnectionSettings kept = found;
    kept.timeoutMs = defaults.timeoutMs;
    kept.retries = defaults.retries;
    return kept;
}

bool readInto(DriveContext &context, CDriveItem &drive, const ConnectionSettings &settings)
{
    CDriveLink link(settings);
    link.SetTrafficObserver(context.pTraffic);
    // The model is dereferenced here, so the drive must have been created with one. Nothing is
    // stored unless ReadAll hands back a list; otherwise the drive keeps its defaults.
    const auto values = link.Open() ? CDriveTransfer(link, *drive.GetData().GetModel()).ReadAll([](int) {})
                                    : std::nullopt;
    if (!values)
        return false;
    for (const LinkValue &value : *values)
        drive.GetData().GetPropertyGroup(value.group)->SetInt(value.parameter->code, value.value);
    return true;
}

class UniqueNames
{
public:
    explicit UniqueNames(const IItem &project) { m_names.Add(&project); }
    // Free among the project's drives and those named before.
    QString Take(const QString &base)
    {
        QString name = m_names.MakeUnique(base);
        // The name helper knows the project's names but not those handed out here, as these drives
        // are not in the project yet. If it returns "A" for a second drive too, the loop tries "A
        // (2)", then "A (3)".
        for (int n = 2; m_taken.contains(name); ++n)
            name = m_names.MakeUnique(base + QStringLiteral(" (%1)").arg(n));
        m_taken.insert(name);
        return name;
    }

private:
    CNameHelper m_names;
    QSet<QString> m_taken;
};
} // namespace

FoundDrives::Outcome FoundDrives::Add(DriveContext &context, IItem &project, const std::vector<FoundDrive> &found,
                                      const std::function<void(int done)> &progress)
{
    Outcome outcome;
    auto step = std::make_unique<QUndoCommand>();
    UniqueNames names(project);
    int done = 0;
    QString firstName;
    for (const FoundDrive &each : found) {
        const CDriveModel *model = context.pCatalog ? context.pCatalog->Find(each.identity.model, each.identity.version)
                                                    : nullptr;
        if (!model) {
            outcome.unknown.append(each.identity.model + u' ' + each.identity.version);
            continue;
        }
        const QString base =
            context.Text(IDS_VELMORA_FOUND_DRIVE_NAME).arg(each.identity.model).arg(each.settings.unitId);
        std::unique_ptr<CDriveItem> drive = CDriveItem::Create(context, names.Take(base), *model);
        const ConnectionSettings settings = keptSettings(each.settings);
        settings.Store(*drive->GetData().GetPropertyGroup(ConnectionSettings::kGroupName));
        if (!readInto(context, *drive, settings))
            outcome.unread.append(drive->GetName());
        // The parent step owns the insertion, hence the bare new. Settings and values must be in
        // the drive by now, because the insertion keeps a copy and the drive itself is deleted
        // when this pass ends.
        new CDriveInsertion(context, project, *drive, *step);
        if (firstName.isEmpty())
            firstName = drive->GetName();
        ++outcome.added;
        if (progress)
            progress(++done);
    }
    // Nothing was added, so the empty step is dropped and the history gets no entry.
    if (outcome.added == 0)
        return outcome;
    step->setText(outcome.added == 1 ? context.Text(IDS_VELMORA_STEP_ADD_DRIVE).arg(firstName)
                                     : context.Text(IDS_VELMORA_STEP_ADD_FOUND_DRIVES).arg(outcome.added));
    DriveSteps::Apply(context, project, step.release());
    return outcome;
}
