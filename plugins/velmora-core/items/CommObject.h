#pragma once

#include "host/ICommObject.h"

#include <memory>

class CDriveLink;
class CDriveListeners;
class IItem;
struct ConnectionSettings;
struct DriveContext;

// A drive's link to the hardware: offline until Open succeeds. The drive's
// listeners hear of every change of the state, and the status colour
// follows it; of its values they hear from the drive item.
class CCommObject : public ICommObject
{
public:
    CCommObject(IItem *drive, DriveContext &context, CDriveListeners &listeners);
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
    bool IsProjectClosing() const { return m_bProjectClosing; }

private:
    void stateChanged() const;

    IItem *m_pDrive;              // not owned: the drive owns this object
    DriveContext &m_context;      // not owned: the factory's
    CDriveListeners &m_listeners; // not owned: the drive's
    std::unique_ptr<CDriveLink> m_pLink;
    bool m_bProjectClosing = false;
};
