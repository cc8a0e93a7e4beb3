// The main frame's creation: the steps run in this order, each announced on
// the splash screen once the creation takes long enough for one to be seen.
#include "frame/MainFrame.h"

#include "components/OCXManager.h"
#include "components/PlugInToolManager.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "frame/AppLookAndFeel.h"
#include "frame/RibbonStatusBarEx.h"
#include "frame/ScreenFit.h"
#include "frame/SplashScreenEx.h"
#include "frame/ToolbarButtons.h"
#include "frame/UI_ClassicLayout.h"
#include "frame/UI_LayoutManager.h"
#include "frame/UI_RibbionLayout.h"
#include "frame/UndoHistoryList.h"
#include "frame/WorkspaceState.h"
#include "framework/AppOptionKeys.h"
#include "framework/CommandAction.h"
#include "framework/IdleUpdater.h"
#include "history/HistoryPane.h"
#include "host/AppImpl.h"
#include "host/IUIProvider.h"
#include "pack/RibbonBar.h"
#include "pack/RibbonPanel.h"
#include "pack/VisualManager.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "pellux/VisualThemeManager.h"
#include "project/INV_Project.h"
#include "project/LinkJournal.h"
#include "project/UndoHistory.h"
#include "resource.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kTitleUpdateMs = 200;
// How long the window's creation runs before the splash shows its progress.
constexpr qint64 kSplashAfterMs = 250;
// The window's size at the very first start, before the user chose one.
constexpr int kFirstWidth = 1280;
constexpr int kFirstHeight = 820;
constexpr int kFirstExplorerWidth = 280;
constexpr int kFirstPaneWidth = 240;
constexpr int kDocumentShade = 112; // percent
} // namespace

bool CMainFrame::LoadFrame()
{
    if (OnCreate() == -1)
        return false;
    m_pDocuments->setViewMode(QMdiArea::TabbedView);
    m_pDocuments->setTabsClosable(true);
    m_pDocuments->setTabsMovable(true);
    m_pDocuments->setDocumentMode(true);
    UpdateDocumentBackground();
    m_pLayoutManager->ShowInitial(int(CAppOptions::GetInstance().Get(Opt::kUIStyle)));
    // The placement belongs to the layout that is shown, not to the stored value.
    const int style = m_pLayoutManager->GetCurrentStyle();
    if (!m_pWorkspace->RestoreWindow(*this, style))
        PlaceFirstTime();
    connect(m_pDocuments, &QMdiArea::subWindowActivated, this, [this] {
        UpdateTitle();
        m_wndStatusBar->ShowActiveZoom();
    });
    new CIdleUpdater([this] { UpdateTitle(); }, kTitleUpdateMs, this);
    m_commands.startIdleUpdates();
    // The clipboard, undo and search keys work whichever menu, ribbon category or toolbar shows.
    for (const unsigned id : {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_EXPLORER_FIND})
        addAction(m_commands.action(id));
    UpdateTitle();
    // The keyboard starts in the explorer, where the project is worked.
    m_pExplorer->GetTree()->setFocus(Qt::OtherFocusReason);
    // Nothing is open yet: the status colour says so from the start.
    SetLookAndFeel(kStateNoProject);
    return true;
}

void CMainFrame::PlaceFirstTime()
{
    const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    const QSize size = QSize(kFirstWidth, kFirstHeight).boundedTo(area.size() * 0.9);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    ScreenFit::FitIntoScreen(*this);
    // Wide enough for the longer Korean captions of the panes.
    QList<QDockWidget *> panes;
    QList<int> widths;
    for (QDockWidget *pane : findChildren<QDockWidget *>()) {
        panes.append(pane);
        widths.append(pane == m_pExplorer ? kFirstExplorerWidth : kFirstPaneWidth);
    }
    resizeDocks(panes, widths, Qt::Horizontal);
}

void CMainFrame::UpdateDocumentBackground()
{
    // A shade of the theme's window colour, so the empty area fits every theme.
    m_pDocuments->setBackground(palette().color(QPalette::Window).darker(kDocumentShade));
}

int CMainFrame::OnCreate()
{
    // The pack's toolbar settings have nothing to do on Qt.
    if (m_links.controls)
        m_links.controls->RegisterAll();
    m_creation.start();
    ShowSplashText(IDS_SPLASH_START);
    ShowSplashText(IDS_SPLASH_STYLES);
    SelectStartupTheme();
    ShowSplashText(IDS_SPLASH_LANGUAGES);
    ShowSplashText(IDS_SPLASH_STATUSBAR);
    if (!CreateStatusBar())
        return -1;
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
    m_pLayoutManager = std::make_unique<CUI_LayoutManager>();
    m_pLayoutManager->Init(this, &m_commands);
    ShowSplashText(IDS_SPLASH_DOCKINGBARS);
    if (!CreateExplorerPane())
        return -1;
    addDockWidget(Qt::LeftDockWidgetArea, m_pExplorer);
    CreateUndoHistoryPane();
    CreateHistoryPane();
    ShowSplashText(IDS_SPLASH_PLUGIN);
    CreatePlugInPanes();
    setWindowTitle(Utils::LoadStringW(IDS_APP_TITLE));
    ShowSplashText(IDS_SPLASH_DRIVE_MODEL);
    AttachToModel();
    if (m_pSplash)
        m_pSplash->Hide();
    m_creation.invalidate();
    VisualManager::instance().redrawAll();
    return 0;
}

void CMainFrame::ShowSplashText(unsigned textId)
{
    // A quick creation is over before a splash could be read; a slow one
    // shows the splash from the first step that comes late.
    if (!m_pSplash && m_creation.isValid() && m_creation.elapsed() >= kSplashAfterMs)
        m_pSplash = CSplashScreenEx::CreateStartupSplash(this);
    if (m_pSplash)
        m_pSplash->ShowText(Utils::LoadStringW(textId));
}

void CMainFrame::SelectStartupTheme()
{
    CVisualThemeManager::GetInstance().SelectTheme(CAppOptions::GetInstance().Get(Opt::kTheme));
}

int CMainFrame::CreateStatusBar()
{
    auto *bar = new CRibbonStatusBarEx(this);
    if (!bar->Create(this, m_commands)) {
        delete bar;
        return 0;
    }
    m_wndStatusBar = bar;
    VisualManager::instance().attach(m_wndStatusBar);
    return 1;
}

int CMainFrame::CreateExplorerPane()
{
    m_pExplorer = new CExplorerPane(this);
    m_pExplorer->setWindowTitle(Utils::LoadStringW(IDS_EXPLORER_CAPTION));
    m_pExplorer->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pExplorer->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                             | QDockWidget::DockWidgetFloatable);
    return 1;
}

void CMainFrame::CreateUndoHistoryPane()
{
    m_pUndoHistoryPane = new QDockWidget(Utils::LoadStringW(IDS_UNDO_HISTORY_CAPTION), this);
    m_pUndoHistoryPane->setObjectName(QStringLiteral("UndoHistoryPane"));
    auto *steps = new UndoHistoryList(m_project.undoHistory().stack(), Utils::LoadStringW(IDS_UNDO_HISTORY_START),
                                      m_pUndoHistoryPane);
    m_pUndoHistoryPane->setWidget(steps);
    addDockWidget(Qt::LeftDockWidgetArea, m_pUndoHistoryPane);
    // Below the explorer, out of the way until the user asks for it.
    splitDockWidget(m_pExplorer, m_pUndoHistoryPane, Qt::Vertical);
    m_pUndoHistoryPane->hide();
}

void CMainFrame::CreateHistoryPane()
{
    m_pHistoryDock = new QDockWidget(Utils::LoadStringW(IDS_HISTORY_CAPTION), this);
    m_pHistoryDock->setObjectName(QStringLiteral("HistoryPane"));
    m_pHistory = new CHistoryPane(m_project, m_pHistoryDock);
    m_pHistoryDock->setWidget(m_pHistory);
    addDockWidget(Qt::LeftDockWidgetArea, m_pHistoryDock);
    // Below the explorer too, out of the way until the user asks for it.
    splitDockWidget(m_pExplorer, m_pHistoryDock, Qt::Vertical);
    m_pHistoryDock->hide();
}

void CMainFrame::CreatePlugInPanes()
{
    for (IUIProvider *provider : std::as_const(m_links.uiProviders)) {
        QDockWidget *anchor = nullptr;
        QList<PaneEntry> panes;
        provider->CreatePanes(this, panes);
        for (const PaneEntry &pane : std::as_const(panes)) {
            if (!pane.pPane)
                continue;
            m_services.RegisterPane(pane.strName, pane.pPane);
            if (pane.bAttachAsTab == 0 || !anchor) {
                addDockWidget(Qt::RightDockWidgetArea, pane.pPane);
            } else {
                tabifyDockWidget(anchor, pane.pPane);
                pane.pPane->raise();
            }
            anchor = pane.pPane;
        }
    }
    m_pPlugInTools->Init(&m_services);
    // From here on the tool windows are known to every layout that is built.
    m_pLayoutManager->SetBuiltHook([this](CUI_LayoutBase &layout) { CompleteLayout(layout); });
}

void CMainFrame::CompleteLayout(CUI_LayoutBase &layout)
{
    if (auto *ribbon = dynamic_cast<CUI_RibbionLayout *>(&layout))
        AddToolButtons(*ribbon);
    else if (auto *classic = dynamic_cast<CUI_ClassicLayout *>(&layout))
        ToolbarButtons::applyStored(*classic, m_commands, *m_pWorkspace);
}

// The ribbon's buttons for the tool windows, in the order of the menus' entries.
void CMainFrame::AddToolButtons(CUI_RibbionLayout &ribbon)
{
    RibbonBar *bar = ribbon.ribbonBar();
    if (!bar)
        return;
    QList<QAction *> entries = m_pPlugInTools->ToolActions();
    std::reverse(entries.begin(), entries.end());
    bar->setPanelHook(
        [entries](RibbonPanel &panel) { panel.expandPlaceholder(CPlugInToolManager::kPlaceholder, entries); });
}

// The frame's own parts join the services: the status bar and the status
// colour as event receivers, the frame as the shell UI, the explorer pane's
// tree with the manipulator and its context menu.
void CMainFrame::AttachToModel()
{
    m_services.RegisterObserver(QString::fromUtf16(Events::kStatusBar), m_wndStatusBar);
    m_services.RegisterObserver(QString::fromUtf16(Events::kLookAndFeel), m_pLookAndFeel.get());
    m_pLinkJournal = std::make_unique<CLinkJournal>(m_project);
    m_services.RegisterObserver(QString::fromUtf16(Events::kLinkTransfer), m_pLinkJournal.get());
    m_services.attach(static_cast<NSShell::IShellUI *>(this));
    m_pExplorer->AttachManipulator(&m_treeManipulator, &m_services);
    m_historyFollowsSelection = connect(m_pExplorer->GetTree(), &QTreeWidget::itemSelectionChanged, m_pHistory,
                                        [this] { m_pHistory->ShowScopeOf(m_pExplorer->selectedItem()); });
    m_commands.setPopupHook([this](QMenu &popup) { OnShowPopupMenu(popup); });
    m_treeManipulator.SetPopupMenuHook(&m_commands, [this](QMenu &popup, const QPoint &globalPos) {
        m_commands.watchMenu(&popup);
        popup.exec(globalPos);
    });
}

// The services and the manipulator outlive this window: they must not point into it.
void CMainFrame::DetachFromModel()
{
    m_services.UnregisterObserver(QString::fromUtf16(Events::kStatusBar));
    m_services.UnregisterObserver(QString::fromUtf16(Events::kLookAndFeel));
    m_services.UnregisterObserver(QString::fromUtf16(Events::kLinkTransfer));
    // The explorer's nodes go before the pane: their last selection change reaches nobody.
    disconnect(m_historyFollowsSelection);
    m_services.attach(static_cast<NSShell::IShellUI *>(nullptr));
    m_treeManipulator.SetPopupMenuHook(nullptr, {});
    m_commands.setPopupHook({});
}

void CMainFrame::OnShowPopupMenu(QMenu &popup)
{
    // Menus live on between shows: the entries of the last show go first.
    m_pPlugInTools->RemoveToolEntries(&popup);
    m_pPlugInTools->AddToolEntries(&popup);
}
