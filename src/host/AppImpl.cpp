/*
 * Keeps the shell's state behind the host services interface: name-keyed maps of panes, event
 * receivers, image indices and plug-in strings, plus pointers to attached collaborators that may
 * be null. Project calls are forwarded to the attached project and give null or false without one.
 * Registering a pane also enters it as a receiver, which is how broadcasts reach panes, and
 * destroying the panes empties both maps.
 */
#include "host/AppImpl.h"

#include "framework/Exceptions.h"
#include "framework/StringTable.h"
#include "host/IAppNotify.h"
#include "host/IObserverEvent.h"
#include "host/IProjectAccess.h"
#include "host/IUndoHistory.h"
#include "pellux/IItem.h"
#include "pellux/VisualThemeManager.h"

#include <QDir>
#include <QDockWidget>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPluginStrings, "torvane.plugin.strings")

CAppImpl::CAppImpl() = default;

CAppImpl::~CAppImpl()
{
    // Clearing the maps deletes no pane or receiver; panes are deleted in DestroyPanes.
    m_mapImages.clear();
    m_mapPanes.clear();
    m_mapObservers.clear();
    m_imageList.DeleteImageList();
}

void CAppImpl::SetProjectModified()
{
    // Counted before the early return, so GetChangeCount moves even when no project or receiver is
    // attached.
    ++m_nChanges;
    if (!m_pAppNotify || !m_pProject)
        return;
    if (IItem *project = m_pProject->GetProjectItem())
        project->MarkModified();
    // A change made while a step is taken, undone or redone is that step's.
    const IUndoHistory *history = m_pProject->GetUndoHistory();
    if (history && !history->IsReplaying())
        m_pProject->ChangedOutsideHistory();
    m_pAppNotify->OnModified();
}

IItem *CAppImpl::GetProjectItem() const
{
    return m_pProject ? m_pProject->GetProjectItem() : nullptr;
}

IUndoHistory *CAppImpl::GetUndoHistory() const
{
    return m_pProject ? m_pProject->GetUndoHistory() : nullptr;
}

bool CAppImpl::AddCommissioningRecord(const CommissioningRecord &record)
{
    if (!m_pProject || !m_pProject->AddCommissioningRecord(record))
        return false;
    // Only a record that the project accepted counts as a change.
    SetProjectModified();
    return true;
}

IItem *CAppImpl::GetCurrentDrive() const
{
    return m_pProject ? m_pProject->GetCurrentDrive() : nullptr;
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
    // try_emplace leaves an existing entry alone, even one whose receiver is null; the name must
    // be unregistered before it can take another.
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
    // The list is fixed before the first call: a receiver registered during the broadcast waits
    // for the next event, and one unregistered during it is still called.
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

IPromptService &CAppImpl::GetPromptService() const
{
    return Prompt::service();
}

void CAppImpl::SetKoreanInterface(bool korean)
{
    m_bKorean = korean;
    // Tables are keyed by folder alone, so those of the former language would otherwise still be
    // found.
    m_mapPluginStrings.clear();
}

QString CAppImpl::LoadPluginString(const QString &folder, unsigned id)
{
    // A relative folder would be read from the working directory.
    if (!QDir::isAbsolutePath(folder)) {
        qCWarning(lcPluginStrings) << "refusing string tables in a folder that is not absolute:" << folder;
        return {};
    }
    auto table = m_mapPluginStrings.find(folder);
    if (table == m_mapPluginStrings.end()) {
        const QString language = m_bKorean ? QStringLiteral("ko") : QStringLiteral("en");
        // With Korean off, folder "/a/b" reads "/a/b/en". The result is kept even if empty, so
        // later lookups do not read the files again.
        table = m_mapPluginStrings.emplace(folder, Utils::ReadStringTable(QDir(folder).filePath(language))).first;
    }
    const auto text = table->second.constFind(id);
    if (text == table->second.cend()) {
        qCWarning(lcPluginStrings) << "no string" << id << "in" << folder;
        return {};
    }
    return *text;
}

int CAppImpl::RegisterPane(const QString &name, QDockWidget *pane)
{
    if (!m_mapPanes.try_emplace(name, pane).second)
        return 0;
    IAppImpl &services = *this;
    // A pane that is no receiver is entered as null, which Broadcast skips.
    services.RegisterObserver(name, dynamic_cast<ISubjectEvent *>(pane));
    return 1;
}

void CAppImpl::DestroyPanes()
{
    IAppImpl &services = *this;
    for (auto &[name, pane] : m_mapPanes) {
        delete pane;
        // The entry stays until the loop ends, so FindPane gives null for a pane already deleted
        // while later ones are destroyed.
        pane = nullptr;
        services.UnregisterObserver(name);
    }
    m_mapPanes.clear();
    // Also drops receivers registered under names that no pane has.
    m_mapObservers.clear();
}

int CAppImpl::GetImageIndex(const QString &typeKey)
{
    // An unknown key is inserted with 0, so it then appears in GetImageIndices; a later AddImage
    // overwrites it.
    return m_mapImages.try_emplace(typeKey, 0).first->second;
}

IAppImpl::FileWrite CAppImpl::WriteFile(const QString &path, QByteArrayView bytes, QString &error)
{
    if (m_fileWriter)
        return m_fileWriter(path, bytes, error);
    error = CFileException(CFileException::genericException, -1, path).GetErrorMessage();
    return FileWrite::failed;
}
