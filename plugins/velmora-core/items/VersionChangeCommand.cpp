/*
 * Takes a drive from one version's state to another's and back by swapping two complete states.
 * Both are made once, when the step is built, so redo and undo migrate nothing again.
 */
#include "items/VersionChangeCommand.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "model/DriveModel.h"
#include "model/PluginLog.h"
#include "model/VersionMigration.h"

// m_after is computed from m_before, so m_before must stay declared first.
CVersionChangeCommand::CVersionChangeCommand(const DriveContext &context, CDriveItem &drive, const CDriveModel &to)
    : m_drive(drive),
      m_before(drive.GetData().GetState()),
      m_after(VersionMigration::Apply(m_before, to, *context.pCatalog))
{
    setText(context.Text(IDS_VELMORA_MIGRATE_STEP).arg(drive.GetName(), m_before.versionName, to.GetVersion()));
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
    // Looked up anew at each call, because the item may have been replaced since.
    auto *drive = dynamic_cast<CDriveItem *>(m_drive.Find());
    if (!drive) {
        qCWarning(lcVelmora) << "the drive of the step" << text() << "is gone";
        return;
    }
    drive->SetDriveState(state);
}
