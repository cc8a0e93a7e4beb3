#include "CommandHandler.h"

#include "DriveContext.h"
#include "DriveData.h"

#include "host/ICommObject.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QApplication>
#include <QMessageBox>

int CCommandHandler::OnCommand40181()
{
    const IItem *drive = m_context.currentDrive.Get();
    const IDriveData *data = drive ? drive->GetDriveData() : nullptr;
    if (!data) {
        show(Utils::LoadStringW(IDS_VELMORA_NO_CURRENT_DRIVE));
        return 0;
    }
    const unsigned id = data->GetComm()->GetState() == 1 ? IDS_VELMORA_DRIVE_ONLINE : IDS_VELMORA_DRIVE_OFFLINE;
    show(Utils::LoadStringW(id).arg(drive->GetName()));
    return 1;
}

int CCommandHandler::OnCommand40180()
{
    const IItem *drive = m_context.currentDrive.Get();
    const auto *data = drive ? dynamic_cast<const CDriveData *>(drive->GetDriveData()) : nullptr;
    if (!data) {
        show(Utils::LoadStringW(IDS_VELMORA_NO_CURRENT_DRIVE));
        return 0;
    }
    show(Utils::LoadStringW(IDS_VELMORA_DRIVE_INFO)
             .arg(drive->GetName(), data->GetModelName(), data->GetVersionName()));
    return 1;
}

void CCommandHandler::show(const QString &text) const
{
    QMessageBox::information(QApplication::activeWindow(), Utils::LoadStringW(IDS_VELMORA_COMMAND_TITLE), text);
}
