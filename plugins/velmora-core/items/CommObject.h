#pragma once

#include "host/ICommObject.h"

#include <QList>

#include <memory>

class CDriveLink;
class IItem;
struct ConnectionSettings;
struct DriveContext;

// A drive's link to the hardware: offline until Open succeeds. Clients hear
// of every change of the state, and the status colour follows it.
class CCommObject : public ICommObject
{
public:
    CCommObject(IItem *drive, DriveContext &context);
    ~CCommObject() override;

    CCommObject(const CCommObject &) = delete;
    CCommObject &operator=(const CCommObject &) = delete;

    int GetState() const override;
    void ProjectClosing() override;
    void DriveActivated() override;
    void AddNotifyClient(ICommNotifyClient *client) override;

    // False with the link's fault kept in GetLink() when the drive does not answer.
    bool Open(const ConnectionSettings &settings);
    void Close();
    // Null while offline.
    CDriveLink *GetLink() const { return m_pLink.get(); }
    // The drive's values changed from the link.
    void ValuesChanged() const;

    bool IsProjectClosing() const { return m_bProjectClosing; }
    const QList<ICommNotifyClient *> &GetNotifyClients() const { return m_clients; }

private:
    void stateChanged() const;

    IItem *m_pDrive;         // not owned: the drive owns this object
    DriveContext &m_context; // not owned: the factory's
    std::unique_ptr<CDriveLink> m_pLink;
    QList<ICommNotifyClient *> m_clients; // not owned
    bool m_bProjectClosing = false;
};
