/*
 * Each command looks up the current drive, fetches its data object and shows one information
 * message. The result is 1 when a drive was reported on and 0 when only the "no current drive"
 * text was shown.
 */
#include "CommandHandler.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"

#include "host/ICommObject.h"
#include "pellux/IItem.h"

int CCommandHandler::OnCommand40181()
{
    const IItem *drive = m_context.CurrentDrive();
    const IDriveData *data = drive ? drive->GetDriveData() : nullptr;
    if (!data) {
        show(m_context.Text(IDS_VELMORA_NO_CURRENT_DRIVE));
        return 0;
    }
    // Only state 1 counts as online; every other value is reported as offline.
    const PluginStringId id = data->GetComm()->GetState() == 1 ? IDS_VELMORA_DRIVE_ONLINE : IDS_VELMORA_DRIVE_OFFLINE;
    show(m_context.Text(id).arg(drive->GetName()));
    return 1;
}

int CCommandHandler::OnCommand40180()
{
    const IItem *drive = m_context.CurrentDrive();
    // Model and version names come from CDriveData, so a data object of another class is answered
    // as if there were no drive.
    const auto *data = drive ? dynamic_cast<const CDriveData *>(drive->GetDriveData()) : nullptr;
    if (!data) {
        show(m_context.Text(IDS_VELMORA_NO_CURRENT_DRIVE));
        return 0;
    }
    show(m_context.Text(IDS_VELMORA_DRIVE_INFO).arg(drive->GetName(), data->GetModelName(), data->GetVersionName()));
    return 1;
}

void CCommandHandler::show(const QString &text) const
{
    m_context.ShowMessage(text, IPromptService::Information);
}
