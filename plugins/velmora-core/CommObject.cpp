/*
 * Keeps the shared current-drive record in step with one drive: activation sets it, while project
 * closing and destruction clear it, but only if it still names this drive.
 */
#include "CommObject.h"

#include "CurrentDrive.h"

CCommObject::CCommObject(IItem *drive, CCurrentDrive *currentDrive) : m_pDrive(drive), m_pCurrentDrive(currentDrive) {}

CCommObject::~CCommObject()
{
    if (m_pCurrentDrive)
        m_pCurrentDrive->Forget(m_pDrive);
}

void CCommObject::ProjectClosing()
{
    m_bProjectClosing = true;
    if (m_pCurrentDrive)
        m_pCurrentDrive->Forget(m_pDrive);
}

void CCommObject::DriveActivated()
{
    m_bProjectClosing = false;
    if (m_pCurrentDrive)
        m_pCurrentDrive->Set(m_pDrive);
}

void CCommObject::AddNotifyClient(ICommNotifyClient *client)
{
    // Null and already listed clients are ignored, so no client appears twice.
    if (client && !m_clients.contains(client))
        m_clients.append(client);
}
