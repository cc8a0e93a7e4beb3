/*
 * Keeps a drive's complete state before and after a version change, so redo and undo both come
 * down to setting one of the two. The new state is worked out once, at construction, and each
 * replay gives the same result.
 */
#include "VersionChangeCommand.h"

#include "DriveContext.h"
#include "DriveData.h"
#include "DriveItem.h"
#include "DriveModel.h"
#include "PluginLog.h"
#include "VersionMigration.h"

#include "host/IUndoHistory.h"

#include <memory>

// The initializers build on one another: the path needs the root, and the migrated state needs the
// old one. The context's catalog must be set.
CVersionChangeCommand::CVersionChangeCommand(DriveContext &context, CDriveItem &drive, const CDriveModel &to)
    : m_context(context),
      m_pRoot(drive.GetParent() ? drive.GetParent() : &drive),
      m_drive(ItemPath::Of(m_pRoot, &drive).value_or(ItemPath::Argument{})),
      m_before(drive.GetData().GetState()),
      m_after(VersionMigration::Apply(m_before, to, *context.pCatalog))
{
    setText(context.Text(IDS_VELMORA_MIGRATE_STEP).arg(drive.GetName(), m_before.versionName, to.GetVersion()));
}

void CVersionChangeCommand::Run(DriveContext &context, CDriveItem &drive, const CDriveModel &to)
{
    auto step = std::make_unique<CVersionChangeCommand>(context, drive, to);
    // The history takes over the step; without one, the step is deleted after its single redo.
    if (IUndoHistory *history = context.pAppImpl ? context.pAppImpl->GetUndoHistory() : nullptr)
        history->Push(step.release());
    else
        step->redo();
}

void CVersionChangeCommand::redo()
{
    show(m_after);
}

void CVersionChangeCommand::undo()
{
    show(m_before);
}

void CVersionChangeCommand::show(const DriveState &state)
{
    auto *drive = dynamic_cast<CDriveItem *>(ItemPath::Find(m_pRoot, m_drive.text, m_drive.number));
    if (!drive) {
        qCWarning(lcVelmora) << "the drive of the step" << text() << "is gone";
        return;
    }
    drive->SetDriveState(state);
    if (m_context.pAppImpl)
        m_context.pAppImpl->SetProjectModified();
}
