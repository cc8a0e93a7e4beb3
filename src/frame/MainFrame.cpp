/*
 * Ties the project, the explorer pane, the document area, the status bar and the layout together
 * in the main window. Commands enter through OnCommand, go along the router's targets and end with
 * a fresh title and status text. An application-wide event filter takes the navigation keys before
 * the focused widget sees them. Opening a project rebuilds what shows it, and closing asks the
 * project before anything is saved or taken down. The layout manager, the explorer and the status
 * bar can be null, so code that uses them tests first.
 */
#include "frame/MainFrame.h"

#include "components/PlugInToolManager.h"
#include "explorer/ExplorerPane.h"
#include "explorer/INV_TreeManipulator.h"
#include "frame/AppLookAndFeel.h"
#include "frame/PaneFocus.h"
#include "frame/RibbonStatusBarEx.h"
#include "frame/ScreenFit.h"
#include "frame/SplashScreenEx.h"
#include "frame/UI_ClassicLayout.h"
#include "frame/UI_LayoutManager.h"
#include "frame/WorkspaceState.h"
#include "framework/AppOptionKeys.h"
#include "framework/Exceptions.h"
#include "framework/Profile.h"
#include "framework/PromptService.h"
#include "host/AppImpl.h"
#include "host/DriveCommands.h"
#include "host/LineCommands.h"
#include "host/ShellMessageEvent.h"
#include "pack/StatusPane.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/INV_ProjectUtil.h"
#include "project/LinkJournal.h"
#include "resource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

// The bundles name the drive's own commands in resource.h; the plug-in knows
// them from the contract. The router hands them to the current drive.
static_assert(ID_DRIVE_CONNECT == DriveCommands::kConnect && ID_DRIVE_DISCONNECT == DriveCommands::kDisconnect
              && ID_DRIVE_READ == DriveCommands::kRead && ID_DRIVE_WRITE == DriveCommands::kWrite
              && ID_DRIVE_CONNECTION_SETTINGS == DriveCommands::kSettings);
// The line's commands go to the project item in the same way.
static_assert(ID_LINE_READ_ALL == LineCommands::kReadAll && ID_LINE_COMPARE_ALL == LineCommands::kCompareAll
              && ID_LINE_WRITE_ALL == LineCommands::kWriteAll && ID_LINE_FIND_DRIVES == LineCommands::kFindDrives);

namespace {
// Inside the main window, but not inside one of its dialogs.
bool isInsideFrame(const QObject *watched, const QWidget *frame)
{
    // The walk goes up the parents and stops at whichever comes first, the frame or a dialog. A
    // dialog owned by the frame therefore gives false although the frame is its ancestor. An
    // object that is no widget gives false at once.
    for (auto *widget = qobject_cast<const QWidget *>(watched); widget; widget = widget->parentWidget()) {
        if (widget == frame)
            return true;
        if (qobject_cast<const QDialog *>(widget))
            return false;
    }
    return false;
}

// Returns null unless a key goes down. Qt sends a ShortcutOverride ahead of the KeyPress to ask
// whether a widget wants the key for itself; both are QKeyEvents, so the cast holds for either.
const QKeyEvent *keyDown(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return nullptr;
    return static_cast<const QKeyEvent *>(event);
}

// Shift+Tab usually arrives as a key of its own, Key_Backtab.
bool isTabKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}
} // namespace

CMainFrame::CMainFrame(const AppLinks &links)
    : m_links(links),
      m_project(links.project),
      m_treeManipulator(links.treeManipulator),
      m_services(links.services),
      m_pLookAndFeel(std::make_unique<CAppLookAndFeel>()),
      m_pDocuments(new QMdiArea(this)),
      m_pWorkspace(std::make_unique<CWorkspaceState>(links.workspaceSection)),
      m_pPlugInTools(std::make_unique<CPlugInToolManager>(m_commands))
{
    setObjectName(QStringLiteral("MainFrame%1").arg(IDR_MAINFRAME));
    setCentralWidget(m_pDocuments);
    m_router.addTarget(&m_frameCommands);
    // The targets given as functions are looked up when the router asks for them. The current
    // document, drive, project item and explorer change while the window lives, and a pointer
    // taken here would go stale; null means that there is none at the moment.
    m_router.addTarget([this] { return activeDocTarget(); });
    m_router.addTarget(m_links.appCommands);
    m_router.addTarget([this]() -> CCmdTarget * { return m_project.GetCurrentDrive(); });
    m_router.addTarget([this]() -> CCmdTarget * { return m_project.GetProjectItem(); });
    m_router.addTarget([this]() -> CCmdTarget * { return m_pExplorer; });
    m_commands.setRecentFileList(m_links.recentFiles);
    setAcceptDrops(true);
    // Installed on the application because keys go to the focused child and dialogs are windows of
    // their own; a filter on the frame would see neither.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    // The filter and the idle updates stop before any part goes, since either could otherwise run
    // into a frame that is half taken down.
    qApp->removeEventFilter(this);
    m_commands.stopIdleUpdates();
    CommitLanguage();
    m_services.DestroyPanes();
    // The documents are the plug-in's views: they go while their items exist.
    qDeleteAll(m_pDocuments->subWindowList());
    DetachFromModel();
    // Qt deletes remaining children only in the base class destructor, after this class's members
    // are gone, so the explorer and the status bar are deleted by hand. The pointers are cleared
    // because the router's function, focusAreas and GetStatusBar read them.
    delete m_pExplorer;
    m_pExplorer = nullptr;
    m_pLookAndFeel.reset();
    m_pLayoutManager.reset();
    delete m_wndStatusBar;
    m_wndStatusBar = nullptr;
}

// --- routing ---

bool CMainFrame::OnCommand(unsigned id)
{
    try {
        const bool done = m_router.OnCommand(id);
        // Their commissioning records join the history outside its steps.
        if (id == ID_LINE_READ_ALL || id == ID_LINE_WRITE_ALL)
            RefreshHistory();
        UpdateTitle();
        ShowReady();
        return done;
    } catch (const CException &error) {
        Prompt::messageBox(error.GetErrorMessage(), IPromptService::Ok, IPromptService::Critical);
        // The command counts as handled although it failed: the user has had the message.
        return true;
    }
}

bool CMainFrame::OnUpdateCommand(CCmdUI &ui)
{
    return m_router.OnUpdateCommand(ui);
}

bool CMainFrame::HandlesCommand(unsigned id) const
{
    return m_router.HandlesCommand(id);
}

CCmdTarget *CMainFrame::activeDocTarget() const
{
    QMdiSubWindow *child = m_pDocuments->currentSubWindow();
    // The cast also gives null for a document whose widget takes no commands, and the router then
    // gets no target from here.
    return child ? dynamic_cast<CCmdTarget *>(child->widget()) : nullptr;
}

// --- events and messages ---

void CMainFrame::OnEvent(IObserverEvent *event)
{
    // The name alone does not prove the event's class, so the type is tested as well before the
    // views receive it.
    if (!event || event->GetName() != QStringView(Events::kConnectInfo) || !dynamic_cast<CUnsignedEvent *>(event))
        return;
    // The documents are the plug-in's views; a view that cares about the
    // connection takes the same event.
    for (QMdiSubWindow *child : m_pDocuments->subWindowList()) {
        if (auto *receiver = dynamic_cast<ISubjectEvent *>(child->widget()))
            receiver->OnEvent(event);
    }
}

NSShell::IStatusBar *CMainFrame::GetStatusBar()
{
    return m_wndStatusBar;
}

bool CMainFrame::event(QEvent *event)
{
    // The type number alone vouches for the cast below. The message is used up here even when
    // there is no layout manager yet.
    if (int(event->type()) == ShellMessage::kShowContextCategory) {
        const auto *message = static_cast<CShellMessageEvent *>(event);
        if (m_pLayoutManager)
            m_pLayoutManager->OnShowContextCategory(message->wParam(), message->lParam());
        return true;
    }
    // The event still goes on to the base class, which has its own work to do on a palette change.
    if (event->type() == QEvent::PaletteChange) {
        UpdateDocumentBackground();
        m_commands.refreshIcons();
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (const QKeyEvent *key = keyDown(event); key && isInsideFrame(watched, this)) {
        // Tab goes through the areas in their order, Ctrl+Tab between documents, F6 from area to area.
        if (isTabKey(*key) || key->key() == Qt::Key_F6) {
            // One key stroke passes here twice. The ShortcutOverride is only accepted, which keeps
            // a shortcut from taking the key, and the focus moves on the KeyPress; acting on both
            // would move it two steps.
            if (event->type() == QEvent::KeyPress)
                OnNavigationKey(*key);
            event->accept();
            return true;
        }
    }
    if (const QKeyEvent *key = keyDown(event); key && key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier
                                               && isInsideFrame(watched, this) && OpenMenuBar(*event))
        return true;
    // Every dialog of the program, the platform's own too, fits its screen.
    if (event->type() == QEvent::Show) {
        // A dialog embedded in another widget is no window and keeps its place. The event is not
        // used up, so showing goes on as usual.
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
            ScreenFit::FitIntoScreen(*dialog);
    }
    return QMainWindow::eventFilter(watched, event);
}

// F10 in the classic layout opens the menu bar's first menu, where the
// arrow keys go on; the ribbon takes the key itself.
bool CMainFrame::OpenMenuBar(QEvent &key)
{
    // The cast gives null for any layout but the classic one; the key is then left alone and false
    // returned.
    auto *classic = m_pLayoutManager ? dynamic_cast<CUI_ClassicLayout *>(m_pLayoutManager->GetCurrentLayout())
                                     : nullptr;
    QMenuBar *bar = classic ? classic->menuBar() : nullptr;
    if (!bar || !bar->isVisible() || bar->actions().isEmpty())
        return false;
    key.accept();
    if (key.type() == QEvent::KeyPress)
        bar->setActiveAction(bar->actions().first());
    return true;
}

void CMainFrame::OnNavigationKey(const QKeyEvent &key)
{
    // Shift+F6 has no key code of its own as Shift+Tab does, so the modifier has to be tested too.
    const bool backward = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
    // Tested before Ctrl, so Ctrl+F6 also goes from area to area and not between documents.
    if (key.key() == Qt::Key_F6) {
        PaneFocus::MoveFocus(focusAreas(), backward);
    } else if (key.modifiers() & Qt::ControlModifier) {
        if (backward)
            m_pDocuments->activatePreviousSubWindow();
        else
            m_pDocuments->activateNextSubWindow();
    } else {
        PaneFocus::MoveTab(focusAreas(), backward);
    }
}

QList<QWidget *> CMainFrame::focusAreas() const
{
    // The order of this list is the order in which the focus travels: layout, explorer, current
    // document, other panes, status bar.
    QList<QWidget *> areas;
    if (m_pLayoutManager)
        areas.append(m_pLayoutManager->GetFocusAreas());
    // A pane behind another one's tab can still count as visible in Qt, but its visible region is
    // empty; the focus must not go there.
    if (m_pExplorer && !m_pExplorer->visibleRegion().isEmpty())
        areas.append(m_pExplorer);
    if (QMdiSubWindow *child = m_pDocuments->currentSubWindow())
        areas.append(child);
    for (QDockWidget *pane : findChildren<QDockWidget *>()) {
        // The explorer has had its turn above and must not appear twice.
        if (pane != m_pExplorer && !pane->visibleRegion().isEmpty())
            areas.append(pane);
    }
    if (m_wndStatusBar && m_wndStatusBar->isVisible())
        areas.append(m_wndStatusBar);
    return areas;
}

// --- open and close ---

int CMainFrame::OnOpenProjectRequest(quintptr wParam, std::unique_ptr<QString> path)
{
    const QString file = path ? *path : QString();
    path.reset();
    // Stays 0 when Open throws, which skips the steps for an opened project.
    int result = 0;
    try {
        result = m_project.Open(file, 1);
    } catch (const CException &error) {
        // The replaced project's save question was answered Yes and the save failed.
        Prompt::messageBox(error.GetErrorMessage(), IPromptService::Ok, IPromptService::Critical);
    }
    if (result == 1) {
        RebuildTree();
        // A wParam of 1 keeps the project off the recent list; a dropped file comes with 0 and is
        // added. The path comes from the project because the requested one may be empty.
        if (wParam != 1)
            AddToRecentList(m_project.GetProjectPath());
        SetLookAndFeel(kStateProjectOpen);
        ShowCurrentDriveText();
        RefreshHistory();
    }
    // Asks the project and not the result: after a request that failed, the former project can
    // still be open, and its display then has to stay.
    if (!m_project.GetProjectItem())
        ShowNoProject();
    UpdateTitle();
    return result;
}

namespace {
// The one local project file that the drag carries, or the empty text.
QString droppedProject(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // Two files dropped together or a web address give the empty text, so the drag is not
    // accepted.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return path.endsWith(ProjectFile::Extension, Qt::CaseInsensitive) ? path : QString();
}
} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Without acceptance here Qt refuses the drag and the drop does not arrive.
    if (!droppedProject(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const QString path = droppedProject(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    OnOpenProjectRequest(0, std::make_unique<QString>(path));
}

bool CMainFrame::OnCloseRequest()
{
    try {
        // A result of 0 means that the project stays open, and so must the window.
        if (m_project.Close() == 0)
            return false;
    } catch (const CException &error) {
        Prompt::messageBox(error.GetErrorMessage(), IPromptService::Ok, IPromptService::Critical);
        return false;
    }
    // Reached only once the project is closed, so a refused close saves nothing. The window is
    // saved before PrepareClose changes the layout; style 0 stands in when there is no layout
    // manager.
    m_pWorkspace->SaveWindow(*this, m_pLayoutManager ? m_pLayoutManager->GetCurrentStyle() : 0);
    if (m_pLayoutManager)
        m_pLayoutManager->PrepareClose();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (OnCloseRequest())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::CommitLanguage()
{
    // The pack's Korean resources are Qt's translation, which the application removes.
    CAppOptions &options = CAppOptions::GetInstance();
    // A newly chosen language waits under kSetLanguage until the frame is destroyed. With A
    // current and B pending, B becomes current, the pending entry is emptied and both are stored;
    // an empty or equal pending entry writes nothing.
    const QString current = options.Get(Opt::kLanguage);
    const QString pending = options.Get(Opt::kSetLanguage);
    if (pending.isEmpty() || pending == current)
        return;
    options.Set(Opt::kLanguage, pending);
    options.Set(Opt::kSetLanguage, QString());
    options.Store(QString::fromUtf16(Profile::kOptionsPath));
}

void CMainFrame::CloseAllDocuments()
{
    // Each window gets a close event, which it can refuse, unlike the plain deletion in the
    // destructor.
    m_pDocuments->closeAllSubWindows();
}

void CMainFrame::ShowReady()
{
    // A status tip still shown would outlive the command that it described.
    if (m_wndStatusBar) {
        m_wndStatusBar->clearMessage();
        m_wndStatusBar->SetWindowText(QString());
    }
}

// --- title ---

void CMainFrame::UpdateTitle()
{
    // The project's name, then the active document's, stand in front of the
    // program's title; "[*]" shows as "*" while the project has unsaved changes.
    const QString program = Utils::LoadStringW(IDS_APP_TITLE);
    const QString projectName = m_project.GetProjectName();
    QString document;
    if (QMdiSubWindow *child = m_pDocuments->currentSubWindow())
        document = child->windowTitle();
    // Project P with document D gives "P[*] - D - " and the program's title, and without a
    // document "P[*] - " and the title. Without a project the program's title stands alone, even
    // if a document is active.
    QString title = program;
    if (!projectName.isEmpty())
        title = projectName + QStringLiteral("[*] - ")
                + (document.isEmpty() ? QString() : document + QStringLiteral(" - ")) + program;
    // This runs after every command that did not throw, so an unchanged title is not set again.
    if (windowTitle() != title)
        setWindowTitle(title);
    const IItem *project = m_project.GetProjectItem();
    const bool changed = project && project->IsModified();
    setWindowModified(changed);
    ShowChangedMark(changed);
}

void CMainFrame::ShowChangedMark(bool changed)
{
    if (!m_wndStatusBar)
        return;
    // Negative when the status bar has no such pane; the text is then left out.
    const int pane = m_wndStatusBar->indexOf(ID_STATUS_CHANGED);
    const QString text = changed ? Utils::LoadStringW(IDS_STATUS_CHANGED) : QString();
    if (pane >= 0 && m_wndStatusBar->elementText(pane) != text)
        m_wndStatusBar->setElementText(pane, text, true);
    // The mark alone shows the state only by being there; a screen reader hears it either way.
    if (StatusPane *mark = m_wndStatusBar->pane(ID_STATUS_CHANGED))
        mark->setAccessibleName(Utils::LoadStringW(changed ? IDS_A11Y_UNSAVED : IDS_A11Y_NO_UNSAVED));
}
