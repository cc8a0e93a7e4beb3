#include "host/AppImpl.h"

#include "host/IAppNotify.h"
#include "host/IObserverEvent.h"
#include "host/IProjectAccess.h"
#include "pellux/IItem.h"
#include "pellux/VisualThemeManager.h"

#include <QDockWidget>

CAppImpl::CAppImpl() = default;

CAppImpl::~CAppImpl()
{
    m_mapImages.clear();
    m_mapPanes.clear();
    m_mapObservers.clear();
    m_imageList.DeleteImageList();
}

void CAppImpl::SetProjectModified()
{
    if (!m_pAppNotify || !m_pProject)
        return;
    if (IItem *project = m_pProject->GetProjectItem())
        project->MarkModified();
    m_pAppNotify->OnModified();
}

IItem *CAppImpl::GetProjectItem() const
{
    return m_pProject ? m_pProject->GetProjectItem() : nullptr;
}

void CAppImpl::AddImage(const QString &typeKey, const QImage *bitmap, QColor mask)
{
    m_mapImages[typeKey] = m_imageList.Add(bitmap, mask);
}

void CAppImpl::ShowPane(const QString &name)
{
    if (QDockWidget *pane = FindPane(name)) {
        pane->show();
        pane->raise();
        pane->activateWindow();
    }
}

QDockWidget *CAppImpl::FindPane(const QString &name) const
{
    const auto it = m_mapPanes.find(name);
    return it == m_mapPanes.end() ? nullptr : it->second;
}

void CAppImpl::RegisterObserver(const QString &name, ISubjectEvent *receiver)
{
    m_mapObservers.try_emplace(name, receiver);
}

void CAppImpl::UnregisterObserver(const QString &name)
{
    m_mapObservers.erase(name);
}

void CAppImpl::Broadcast(IObserverEvent *event)
{
    // Receivers may register or unregister others while they handle the event.
    std::vector<ISubjectEvent *> receivers;
    receivers.reserve(m_mapObservers.size());
    for (const auto &[name, receiver] : m_mapObservers) {
        if (receiver)
            receivers.push_back(receiver);
    }
    for (ISubjectEvent *receiver : receivers)
        receiver->OnEvent(event);
}

CVisualThemeManager *CAppImpl::GetThemeManager() const
{
    return &CVisualThemeManager::GetInstance();
}

int CAppImpl::RegisterPane(const QString &name, QDockWidget *pane)
{
    if (!m_mapPanes.try_emplace(name, pane).second)
        return 0;
    IAppImpl &services = *this;
    services.RegisterObserver(name, dynamic_cast<ISubjectEvent *>(pane));
    return 1;
}

void CAppImpl::DestroyPanes()
{
    IAppImpl &services = *this;
    for (auto &[name, pane] : m_mapPanes) {
        delete pane;
        pane = nullptr;
        services.UnregisterObserver(name);
    }
    m_mapPanes.clear();
    m_mapObservers.clear();
}

int CAppImpl::GetImageIndex(const QString &typeKey)
{
    return m_mapImages.try_emplace(typeKey, 0).first->second;
}
