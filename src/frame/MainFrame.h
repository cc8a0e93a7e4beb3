#pragma once

#include "frame/MainFrameCommands.h"
#include "framework/CommandManager.h"
#include "framework/CommandRouter.h"
#include "host/IAppNotify.h"
#include "host/IObserverEvent.h"
#include "host/IShellUI.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class CAppImpl;
class CAppLookAndFeel;
class CExplorerPane;
class CHistoryPane;
class CINV_Project;
class CINV_TreeManipulator;
class CLinkJournal;
class COCXManager;
class CPlugInToolManager;
class CRecentFileList;
class CRibbonStatusBarEx;
class CSplashScreenEx;
class CUI_LayoutBase;
class CUI_LayoutManager;
class CUI_RibbionLayout;
class CWorkspaceState;
class ICommandHandler;
class IUIProvider;
class QKeyEvent;
class QDockWidget;
class QMdiArea;
class QMenu;

// The main window: owns the project, the explorer pane, the status bar, the
// layouts and the status colour object; hosts the plug-in's panes and views;
// carries out the project commands and keeps tree, status text and status
// colour in step with the project.
class CMainFrame : public QMainWindow,
                   public CCmdTarget,
                   public IAppNotify,
                   public ISubjectEvent,
                   public NSShell::IShellUI
{
public:
    // Status colour states sent after the project commands.
    static constexpr quint32 kStateProjectOpen = 0;
    static constexpr quint32 kStateNoProject = 2;

    // What the frame uses of the application object; nothing owned.
    struct AppLinks
    {
        CINV_Project &project;                    // the one project of the program
        CINV_TreeManipulator &treeManipulator;    // keeps the explorer's tree
        CAppImpl &services;                       // the plug-in loader's host services
        QList<IUIProvider *> uiProviders;         // their panes join the window
        ICommandHandler *driveCommands = nullptr; // the "Drive" factory's two commands
        CCmdTarget *appCommands = nullptr;        // the application's command table
        CRecentFileList *recentFiles = nullptr;   // null when there is no list
        QString workspaceSection;                 // "DriveWorkspace"
        COCXManager *controls = nullptr;          // registers the views' controls first
    };

    explicit CMainFrame(const AppLinks &links);
    ~CMainFrame() override;

    // Creates the window's parts (splash, status bar, layouts, panes, wiring),
    // shows the stored layout and restores the stored window state; false when
    // the status bar or the explorer pane cannot be made.
    bool LoadFrame();

    // The routing: this frame's table, the active document window, the
    // application, the current drive, the explorer pane. A file or archive
    // exception of a command is shown with its own text.
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;

    // The title's changed mark and the status bar follow the project.
    void OnModified() override { UpdateTitle(); }
    // "OBSSERVER::CONNECTINFO" reaches every open document window.
    void OnEvent(IObserverEvent *event) override;
    NSShell::IStatusBar *GetStatusBar() override;

    // Message 1326: opens the project at the path (the empty text or null:
    // the open-file dialog). wParam 1 leaves the recent-project list alone.
    // Returns 1 when the project was opened.
    int OnOpenProjectRequest(quintptr wParam, std::unique_ptr<QString> path);
    // The close request: false when the user kept the project open.
    bool OnCloseRequest();
    // Moves "App.SetLanguage" to "App.Language"; writes nothing when it is
    // empty or names the current language.
    static void CommitLanguage();

    // Every popup menu of the window passes here before it shows: the
    // placeholder of the tool windows becomes their entries.
    void OnShowPopupMenu(QMenu &popup);

    void SetStatusText(const QString &text);
    void SetLookAndFeel(quint32 state);
    void CloseAllDocuments();

    CINV_Project *project() const { return &m_project; }
    QMdiArea *documentArea() const { return m_pDocuments; }
    CCommandManager &commands() { return m_commands; }
    CUI_LayoutManager *layoutManager() const { return m_pLayoutManager.get(); }
    CRibbonStatusBarEx *statusBarEx() const { return m_wndStatusBar; }
    CExplorerPane *explorerPane() const { return m_pExplorer; }
    QDockWidget *undoHistoryPane() const { return m_pUndoHistoryPane; }
    QDockWidget *historyPane() const { return m_pHistoryDock; }
    CHistoryPane *history() const { return m_pHistory; }
    CAppImpl *appImpl() const { return &m_services; }
    CRecentFileList *recentFiles() const { return m_links.recentFiles; }
    CWorkspaceState &workspaceState() const { return *m_pWorkspace; }
    CPlugInToolManager &plugInTools() const { return *m_pPlugInTools; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A project file dropped anywhere on the window is opened.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The Tab key does nothing anywhere in the main window; Ctrl+Tab and
    // Ctrl+Shift+Tab switch documents, F6 and Shift+F6 move the focus
    // between the explorer, the active document and the other panes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CMainFrameCommands;

    // Creation steps, in MainFrameCreate.cpp.
    int OnCreate();
    void ShowSplashText(unsigned textId);
    void SelectStartupTheme();
    int CreateStatusBar();
    int CreateExplorerPane();
    void CreateUndoHistoryPane();
    void CreateHistoryPane();
    void CreatePlugInPanes();
    // What a layout gets once it is built: the ribbon the buttons of the tool
    // windows, the classic toolbars the buttons the user chose.
    void CompleteLayout(CUI_LayoutBase &layout);
    void AddToolButtons(CUI_RibbionLayout &ribbon);
    void AttachToModel();
    void DetachFromModel();
    void PlaceFirstTime();
    void UpdateDocumentBackground();

    // After a project command, in MainFrameProject.cpp.
    void RebuildTree();
    void ShowOpenProject();
    void ShowNoProject();
    void ShowCurrentDriveText();
    void MarkSaved();
    void RefreshHistory();
    void AddToRecentList(const QString &path);

    void OnNavigationKey(const QKeyEvent &key);
    bool OpenMenuBar(QEvent &key);
    // The explorer, the active document, then the other panes that show.
    QList<QWidget *> focusAreas() const;
    void UpdateTitle();
    void ShowChangedMark(bool changed);
    // The message pane back to string 57345.
    void ShowReady();
    CCmdTarget *activeDocTarget() const;

    AppLinks m_links;
    CINV_Project &m_project;
    CINV_TreeManipulator &m_treeManipulator;
    CAppImpl &m_services;
    CExplorerPane *m_pExplorer = nullptr;      // owned, a pane of this window
    QDockWidget *m_pUndoHistoryPane = nullptr; // a child of this window: the project's steps
    QDockWidget *m_pHistoryDock = nullptr;     // a child of this window: the project's history
    CHistoryPane *m_pHistory = nullptr;        // the history dock's widget
    QMetaObject::Connection m_historyFollowsSelection;
    std::unique_ptr<CUI_LayoutManager> m_pLayoutManager;
    CRibbonStatusBarEx *m_wndStatusBar = nullptr; // owned, a child of this window
    std::unique_ptr<CAppLookAndFeel> m_pLookAndFeel;
    QPointer<CSplashScreenEx> m_pSplash; // deletes itself when hidden
    QElapsedTimer m_creation;            // since the window's creation began; the splash waits for it
    QMdiArea *m_pDocuments;
    std::unique_ptr<CWorkspaceState> m_pWorkspace;
    CMainFrameCommands m_frameCommands{*this};
    CCommandRouter m_router;
    CCommandManager m_commands{this};
    std::unique_ptr<CPlugInToolManager> m_pPlugInTools; // made on m_commands
    std::unique_ptr<CLinkJournal> m_pLinkJournal;       // registered while attached to the model
};
