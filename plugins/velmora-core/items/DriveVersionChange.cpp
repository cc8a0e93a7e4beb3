// The drive's moves to other versions of its model.
#include "items/DriveItem.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/IDriveViews.h"
#include "items/ParameterGroupItem.h"
#include "model/DriveModel.h"
#include "model/MigrationReport.h"
#include "model/ModelCatalog.h"
#include "model/VersionMigration.h"

#include "host/ICommObject.h"
#include "host/IObserverEvent.h"
#include "host/IProjectOperation.h"

namespace {
// Lines of changes in the question asked on opening; a message box grows with its text.
constexpr int kMaxQuestionLines = 20;
// What the explorer's rename raises: whoever shows the drive's description reads it again.
constexpr quint32 kDriveDescribed = 2;
} // namespace

int CDriveItem::HasCommand() const
{
    // An online drive was checked against its device in its version.
    const bool online = m_pData->GetComm()->GetState() == 1;
    return online || OtherVersions().isEmpty() ? 0 : 1;
}

QString CDriveItem::GetCommandText() const
{
    return m_context.Text(IDS_VELMORA_MIGRATE_COMMAND);
}

QStringList CDriveItem::GetModelVersions() const
{
    return m_context.pCatalog ? VersionMigration::Versions(*m_context.pCatalog, m_pData->GetModelName())
                              : QStringList();
}

QStringList CDriveItem::OtherVersions() const
{
    QStringList versions = GetModelVersions();
    if (m_pData->GetModel())
        versions.removeAll(m_pData->GetVersionName());
    return versions;
}

const CDriveModel *CDriveItem::FindModelVersion(const QString &version) const
{
    return m_context.pCatalog ? m_context.pCatalog->Find(m_pData->GetModelName(), version) : nullptr;
}

bool CDriveItem::PlanVersionChange(const QString &version, QList<VersionChangeStep> &steps) const
{
    const CDriveModel *to = FindModelVersion(version);
    if (!to)
        return false;
    steps = VersionMigration::Plan(m_pData->GetState(), *to, *m_context.pCatalog);
    return true;
}

bool CDriveItem::ChangeVersion(const QString &version)
{
    const CDriveModel *to = FindModelVersion(version);
    if (!to)
        return false;
    SetDriveState(VersionMigration::Apply(m_pData->GetState(), *to, *m_context.pCatalog));
    return true;
}

void CDriveItem::SetDriveState(const DriveState &state)
{
    m_pData->SetState(state);
    removeStaleGroupItems();
    const QList<IItem *> kept = GetChildren();
    SyncGroupItems();
    IProjectOperation *tree = m_context.pAppImpl ? m_context.pAppImpl->GetProjectOperation() : nullptr;
    QStringList shown;
    for (IItem *child : GetChildren()) {
        if (!kept.contains(child) && tree)
            tree->AddItem(this, child);
        else
            shown.append(child->GetName()); // another model may list other parameters in the group
    }
    ShowValuesChanged(shown);
    if (m_context.pAppImpl) {
        quint32 changed = kDriveDescribed;
        CUnsignedEvent event(QString::fromUtf16(Events::kConnectInfo), &changed);
        m_context.pAppImpl->Broadcast(&event);
    }
}

void CDriveItem::removeStaleGroupItems()
{
    const CDriveModel *model = m_pData->GetModel();
    IProjectOperation *tree = m_context.pAppImpl ? m_context.pAppImpl->GetProjectOperation() : nullptr;
    const QList<IItem *> children = GetChildren();
    for (IItem *child : children) {
        const ParameterGroupInfo *group = model ? model->FindGroup(child->GetName()) : nullptr;
        const bool shown = group && (!group->maker || m_context.IsMakerMode());
        if (shown || !dynamic_cast<CParameterGroupItem *>(child))
            continue;
        // The shell forgets the item before it goes.
        if (tree)
            tree->RemoveItem(child);
        delete TakeChild(child);
    }
}

void CDriveItem::offerInstalledVersion()
{
    // Only a host with the explorer's tree has a user to answer; a tool that
    // reads projects keeps the drive as stored.
    if (m_pData->GetModel() || !m_context.pCatalog || !m_context.pAppImpl || !m_context.pAppImpl->GetProjectOperation())
        return;
    const CDriveModel *nearest = VersionMigration::Nearest(*m_context.pCatalog, m_pData->GetModelName(),
                                                           m_pData->GetVersionName());
    if (!nearest)
        return;
    const DriveState from = m_pData->GetState();
    const CMigrationReport report(m_context, from, *nearest,
                                  VersionMigration::Plan(from, *nearest, *m_context.pCatalog));
    const QString text = m_context.Text(IDS_VELMORA_MIGRATE_ON_OPEN)
                             .arg(GetName(), from.modelName, from.versionName, nearest->GetVersion(),
                                  report.ChangeLines(kMaxQuestionLines));
    const int answer = m_context.pAppImpl->GetPromptService().messageBox(text,
                                                                         m_context.Text(IDS_VELMORA_MIGRATE_TITLE),
                                                                         IPromptService::YesNo,
                                                                         IPromptService::Question);
    // No: the drive stays as stored, as it always did.
    if (answer == IPromptService::IdYes)
        SetDriveState(VersionMigration::Apply(from, *nearest, *m_context.pCatalog));
}
