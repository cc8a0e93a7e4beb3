/*
 * Carries out the application-wide commands, mostly by passing them on to CVelmoraMainApp or the
 * main frame. HandlesCommand and OnCommand list the same numbers and have to be changed together,
 * or a command would be announced and not run, or the reverse. OnUpdateCommand sets a state only
 * for the recent projects and returns false for the rest.
 */
#include "app/AppCommands.h"

#include "app/AboutDlg.h"
#include "app/Manual.h"
#include "app/VelmoraMainApp.h"
#include "explorer/DlgCode.h"
#include "frame/MainFrame.h"
#include "framework/PromptService.h"
#include "framework/RecentFileList.h"
#include "pellux/Utils.h"
#include "project/INV_ProjectUtil.h"
#include "resource.h"

CAppCommands::CAppCommands(CVelmoraMainApp &app) : m_app(app) {}

CAppCommands::~CAppCommands() = default;

bool CAppCommands::isRecentCommand(unsigned id)
{
    return id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST;
}

bool CAppCommands::HandlesCommand(unsigned id) const
{
    switch (id) {
    case ID_APP_ABOUT:
    case ID_APP_ABOUT_BOX:
    case ID_HELP_MANUAL:
    case ID_HELP:
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
        return true;
    default:
        return isRecentCommand(id);
    }
}

bool CAppCommands::OnCommand(unsigned id)
{
    // The result is that of opening the project, so a recent command can return false although it
    // belongs here.
    if (isRecentCommand(id))
        return m_app.OpenRecentProject(id);
    switch (id) {
    case ID_APP_ABOUT:
    case ID_APP_ABOUT_BOX:
        OnAbout();
        return true;
    case ID_HELP_MANUAL:
    case ID_HELP:
        OpenManual();
        return true;
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    default:
        return false;
    }
}

bool CAppCommands::OnUpdateCommand(CCmdUI &ui)
{
    if (!isRecentCommand(ui.m_nID))
        return false; // the others are enabled because they are handled here
    // The list's menu entries carry the paths; an entry without one stays disabled.
    const CRecentFileList *list = m_app.recentFileList();
    // Command 57619 gives 57619 - 57616 = 3. The list may be shorter than the command range, hence
    // the size test before the entry is read.
    const int index = int(ui.m_nID - ID_FILE_MRU_FIRST);
    ui.Enable(list && index < list->GetSize() && !(*list)[index].isEmpty());
    return true;
}

void CAppCommands::OnFileNew()
{
    // Torvane's documents are projects: a new document is a new project.
    if (CMainFrame *frame = m_app.mainFrame())
        frame->OnCommand(ID_PROJECT_NEW);
}

void CAppCommands::OnFileOpen()
{
    const QString extension = ProjectFile::Extension.toString();
    const QString path =
        Prompt::service().openFileName(QString(), QString(),
                                       Utils::LoadStringW(IDS_FILTER_PROJECT).arg(extension, extension));
    // An empty path means the user cancelled.
    if (!path.isEmpty())
        m_app.OpenDocumentFile(path);
}

void CAppCommands::OnAbout()
{
    CMainFrame *frame = m_app.mainFrame();
    CINV_Project *project = m_app.project();
    // Both pointers are fetched before the dialog opens. If either is null, the About box still
    // works and only the maker access does nothing.
    auto openMakerAccess = [frame, project] {
        if (!frame || !project)
            return;
        CDlgCode dialog(*frame->appImpl(), *project);
        dialog.DoModal();
    };
    CAboutDlg dialog(openMakerAccess, m_app.mainWindow());
    dialog.DoModal();
}
