// How the main frame shows the project after its commands: the explorer
// tree, the status text and the status colour.
#include "frame/MainFrame.h"

#include "framework/RecentFileList.h"
#include "history/HistoryPane.h"
#include "host/AppImpl.h"
#include "host/IProjectOperation.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"

void CMainFrame::SetStatusText(const QString &text)
{
    QString shown = text; // lives until the broadcast returns
    EventPair pair{reinterpret_cast<quintptr>(&shown), 1};
    CPairEvent event(QString::fromUtf16(Events::kStatusBar), &pair);
    m_services.Broadcast(&event);
}

void CMainFrame::SetLookAndFeel(quint32 state)
{
    CUnsignedEvent event(QString::fromUtf16(Events::kLookAndFeel), &state);
    m_services.Broadcast(&event);
}

void CMainFrame::RebuildTree()
{
    if (IProjectOperation *tree = m_services.GetProjectOperation())
        tree->RebuildTree(nullptr);
}

void CMainFrame::ShowCurrentDriveText()
{
    IItem *drive = m_project.GetCurrentDrive();
    if (!drive) {
        SetStatusText(QString());
        return;
    }
    // The same status text as SetStatusText, and the drive hears that it is
    // the current one, so the plug-in's panes follow an opened project.
    m_project.SetCurrentDrive(drive);
}

void CMainFrame::ShowOpenProject()
{
    RebuildTree();
    ShowCurrentDriveText();
    SetLookAndFeel(kStateProjectOpen);
    RefreshHistory();
}

void CMainFrame::ShowNoProject()
{
    SetStatusText(QString());
    SetLookAndFeel(kStateNoProject);
    RefreshHistory();
}

void CMainFrame::RefreshHistory()
{
    if (m_pHistory)
        m_pHistory->Refresh();
}

void CMainFrame::MarkSaved()
{
    if (IItem *item = m_project.GetProjectItem())
        item->MarkSaved();
    if (IAppNotify *notify = m_services.GetAppNotify())
        notify->OnModified();
    // The save added its journal entry.
    RefreshHistory();
}

void CMainFrame::AddToRecentList(const QString &path)
{
    if (m_links.recentFiles)
        m_links.recentFiles->Add(path);
}
