#include "items/CommObject.h"

#include "items/DriveContext.h"
#include "items/DriveListeners.h"
#include "items/LinkBusy.h"
#include "link/DriveLink.h"
#include "link/LinkTrafficLog.h"

#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "pellux/IItem.h"

namespace {
// Status colours: a project is open; a drive of it is online.
constexpr quint32 kProjectOpenState = 0;
constexpr quint32 kOnlineState = 3;
// The value of the connection event that asks panes to look again.
constexpr quint32 kConnectionChanged = 1;

bool anyDriveOnline(const IItem &project)
{
    for (const IItem *drive : project.GetChildren()) {
        const IDriveData *data = drive->GetDriveData();
        if (data && data->GetComm() && data->GetComm()->GetState() == 1)
            return true;
    }
    return false;
}
} // namespace

CCommObject::CCommObject(IItem *drive, DriveContext &context, CDriveListeners &listeners)
    : m_pDrive(drive), m_context(context), m_listeners(listeners)
{
}

CCommObject::~CCommObject() = default;

int CCommObject::GetState() const
{
    return m_pLink && m_pLink->IsOpen() ? 1 : 0;
}

void CCommObject::ProjectClosing()
{
    m_bProjectClosing = true;
    // The tree and the panes are being taken down: close without telling them.
    m_pLink.reset();
}

// The shell keeps which drive is current, and tells the panes itself.
void CCommObject::DriveActivated()
{
    m_bProjectClosing = false;
}

void CCommObject::AddNotifyClient(ICommNotifyClient *client)
{
    m_listeners.Add(client);
}

bool CCommObject::Open(const ConnectionSettings &settings)
{
    if (GetState() == 1)
        return true;
    m_pLink = std::make_unique<CDriveLink>(settings);
    m_pLink->SetTrafficObserver(m_context.pTraffic);
    bool open = false;
    {
        const CLinkBusy busy(m_context, *m_pLink, 0);
        open = m_pLink->Open();
    }
    if (open) {
        m_pLink->SetLostHandler([this] { stateChanged(); });
        stateChanged();
    }
    return open;
}

void CCommObject::Close()
{
    const bool wasOnline = GetState() == 1;
    m_pLink.reset();
    if (wasOnline)
        stateChanged();
}

void CCommObject::stateChanged() const
{
    m_listeners.StateChanged(m_pDrive);
    if (!m_context.pAppImpl)
        return;
    // Only the main window's project colours the window; a project made for
    // a comparison does not.
    const IItem *project = m_context.pAppImpl->GetProjectItem();
    if (project && m_pDrive && m_pDrive->GetParent() == project) {
        quint32 state = anyDriveOnline(*project) ? kOnlineState : kProjectOpenState;
        CUnsignedEvent colour(QString::fromUtf16(Events::kLookAndFeel), &state);
        m_context.pAppImpl->Broadcast(&colour);
    }
    quint32 changed = kConnectionChanged;
    CUnsignedEvent connection(QString::fromUtf16(Events::kConnectInfo), &changed);
    m_context.pAppImpl->Broadcast(&connection);
}
