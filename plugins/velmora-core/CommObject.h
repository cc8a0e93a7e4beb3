#pragma once

#include "host/ICommObject.h"

#include <QList>

class CCurrentDrive;
class IItem;

// A drive's link to the hardware. This plug-in has no transport yet, so the
// drive stays offline; the object records what the shell tells it.
class CCommObject : public ICommObject
{
public:
    CCommObject(IItem *drive, CCurrentDrive *currentDrive);
    ~CCommObject() override;

    CCommObject(const CCommObject &) = delete;
    CCommObject &operator=(const CCommObject &) = delete;

    int GetState() const override { return 0; }
    void ProjectClosing() override;
    void DriveActivated() override;
    void AddNotifyClient(ICommNotifyClient *client) override;

    bool IsProjectClosing() const { return m_bProjectClosing; }
    const QList<ICommNotifyClient *> &GetNotifyClients() const { return m_clients; }

private:
    IItem *m_pDrive;                 // not owned: the drive owns this object
    CCurrentDrive *m_pCurrentDrive;  // not owned: the factory's; may be null
    QList<ICommNotifyClient *> m_clients; // not owned
    bool m_bProjectClosing = false;
};
