/*
 * Answers the frame's commands from one static table, whose rows pair an ID range with a handler
 * and an enabling rule. Tool window IDs skip the table and go to the plug-in tool manager. A
 * command runs its row's handler; an update request turns the row's rule into enabled state, text
 * and check mark. Handlers work on the project, panes and layouts through the frame they
 * reference, then have the frame refresh what it displays. A false return means the ID is not
 * handled here, so the frame's routing can try its next target.
 */
#include "frame/MainFrameCommands.h"

#include "components/PlugInToolManager.h"
#include "explorer/ExplorerPane.h"
#include "frame/DlgCustomizeToolbars.h"
#include "frame/MainFrame.h"
#include "frame/ReportPrinter.h"
#include "frame/RibbonStatusBarEx.h"
#include "frame/UI_ClassicLayout.h"
#include "frame/UI_LayoutManager.h"
#include "framework/AppOptionKeys.h"
#include "framework/CommandAction.h"
#include "history/DlgSnapshot.h"
#include "history/HistoryPane.h"
#include "host/AppImpl.h"
#include "host/ICommandHandler.h"
#include "host/IUIProvider.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/StoredHistory.h"
#include "project/UndoHistory.h"
#include "resource.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QUndoStack>

#include <algorithm>
#include <iterator>

using C = CMainFrameCommands;
using R = C::Rule;

// Each row holds first ID, last ID, handler and rule. Order matters where rows overlap:
// ID_STATUS_ZOOM_SLIDER has its own row and is also the upper end of the status-bar range. Its own
// row comes first, so OnZoomSlider runs; with the range first, the null handler would leave the
// slider unhandled.
const C::Entry CMainFrameCommands::s_table[] = {
    C::Entry{ID_PROJECT_NEW, ID_PROJECT_NEW, &C::OnNewProject, R::Always},
    C::Entry{ID_PROJECT_OPEN, ID_PROJECT_OPEN, &C::OnOpenProject, R::Always},
    C::Entry{ID_PROJECT_IMPORT_DUMP, ID_PROJECT_IMPORT_DUMP, &C::OnImportDump, R::Always},
    C::Entry{ID_PROJECT_CLOSE, ID_PROJECT_CLOSE, &C::OnCloseProject, R::HasProject},
    C::Entry{ID_PROJECT_SAVE, ID_PROJECT_SAVE, &C::OnSaveProject, R::HasProject},
    C::Entry{ID_PROJECT_SAVE_AS, ID_PROJECT_SAVE_AS, &C::OnSaveProjectAs, R::HasProject},
    C::Entry{ID_PROJECT_COMPARE, ID_PROJECT_COMPARE, &C::OnCompareProjects, R::HasProject},
    C::Entry{ID_APP_EXIT_PROGRAM, ID_APP_EXIT_PROGRAM, &C::OnExit, R::Always},
    C::Entry{ID_TOOLS_OPTIONS, ID_TOOLS_OPTIONS, &C::OnOptions, R::Always},
    C::Entry{ID_TOOLBAR_CUSTOMIZE, ID_TOOLBAR_CUSTOMIZE, &C::OnCustomizeToolbars, R::Always},
    C::Entry{ID_VIEW_RIBBON, ID_VIEW_RIBBON, &C::OnRibbonLayout, R::NotRibbon},
    C::Entry{ID_VIEW_CLASSIC, ID_VIEW_CLASSIC, &C::OnClassicLayout, R::NotClassic},
    C::Entry{ID_VIEW_EXPLORER, ID_VIEW_EXPLORER, &C::OnToggleExplorer, R::Always},
    C::Entry{ID_VIEW_UNDO_HISTORY, ID_VIEW_UNDO_HISTORY, &C::OnToggleUndoHistory, R::Always},
    C::Entry{ID_VIEW_HISTORY, ID_VIEW_HISTORY, &C::OnToggleHistory, R::Always},
    C::Entry{ID_PROJECT_TAKE_SNAPSHOT, ID_PROJECT_TAKE_SNAPSHOT, &C::OnTakeSnapshot, R::HasProject},
    C::Entry{ID_EDIT_UNDO, ID_EDIT_UNDO, &C::OnUndo, R::StepToTake},
    C::Entry{ID_EDIT_REDO, ID_EDIT_REDO, &C::OnRedo, R::StepToTake},
    C::Entry{ID_STATUS_ZOOM_SLIDER, ID_STATUS_ZOOM_SLIDER, &C::OnZoomSlider, R::Always},
    C::Entry{ID_STATUS_ZOOM_PANE, ID_STATUS_ZOOM_PANE, &C::OnZoomPane, R::Always},
    // The other status-bar elements: no action, and their state stays.
    C::Entry{ID_STATUS_DRIVE, ID_STATUS_ZOOM_SLIDER, nullptr, R::Untouched},
    C::Entry{ID_DRIVE_INFORMATION, ID_DRIVE_INFORMATION, &C::OnDriveInformation, R::Always},
    C::Entry{ID_DRIVE_CONNECTION_STATE, ID_DRIVE_CONNECTION_STATE, &C::OnDriveConnectionState, R::Always},
    C::Entry{ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &C::OnPrintSetup, R::Always},
    C::Entry{ID_FILE_PRINT, ID_FILE_PRINT, &C::OnPrint, R::HasProject},
    C::Entry{ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, &C::OnPrintPreview, R::HasProject},
    C::Entry{ID_FILE_EXPORT_PDF, ID_FILE_EXPORT_PDF, &C::OnExportPdf, R::HasProject},
    C::Entry{ID_LINE_EXPORT_RECORD, ID_LINE_EXPORT_RECORD, &C::OnExportRecord, R::HasRecord},
};

namespace {
// "&Undo" and "실행 취소(&U)" as a button shows them: "Undo", "실행 취소".
QString withoutMnemonic(QString text)
{
    // The bracketed form has to go first: once the ampersand is removed, "(&U)" has become "(U)",
    // which the pattern no longer matches. The pattern takes exactly one character after the
    // ampersand.
    static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)"));
    return text.remove(bracketed).remove(u'&');
}
} // namespace

// Only stores the reference. The frame builds this object as a member, ahead of its command
// manager and tool manager, so nothing of the frame may be used here yet.
CMainFrameCommands::CMainFrameCommands(CMainFrame &frame) : m_frame(frame) {}

// Defined here because the header only forward-declares CReportPrinter, and the unique_ptr needs
// the complete type to delete it.
CMainFrameCommands::~CMainFrameCommands() = default;

std::span<const CMainFrameCommands::Entry> CMainFrameCommands::table()
{
    return s_table;
}

// Both ends of a row's range are included; null means that no row covers the ID.
const CMainFrameCommands::Entry *CMainFrameCommands::find(unsigned id)
{
    // The first entry that covers the ID decides, so single IDs stand before ranges.
    const auto it = std::find_if(std::begin(s_table), std::end(s_table),
                                 [id](const Entry &entry) { return entry.first <= id && id <= entry.last; });
    return it == std::end(s_table) ? nullptr : it;
}

bool CMainFrameCommands::isToolCommand(unsigned id)
{
    return id >= ID_TOOL_WINDOW_FIRST && id <= ID_TOOL_WINDOW_LAST;
}

// Must agree with OnCommand: a row without a handler counts as not handled, although
// OnUpdateCommand still answers for it. A tool ID counts only while a tool window is registered
// for it.
bool CMainFrameCommands::HandlesCommand(unsigned id) const
{
    if (isToolCommand(id))
        return m_frame.m_pPlugInTools->GetTool(id) != nullptr;
    const Entry *entry = find(id);
    return entry && entry->run;
}

bool CMainFrameCommands::OnCommand(unsigned id)
{
    if (isToolCommand(id))
        return m_frame.m_pPlugInTools->ToggleTool(id);
    const Entry *entry = find(id);
    // Returning false rather than true passes the ID on along the routing, both for unknown IDs
    // and for rows that only carry an update rule.
    if (!entry || !entry->run)
        return false;
    (this->*entry->run)();
    return true;
}

bool CMainFrameCommands::updateToolCommand(CCmdUI &ui)
{
    // An ID inside the tool range may have no tool window behind it; its entry is then disabled
    // and unchecked, and the update still counts as answered.
    const QDockWidget *pane = m_frame.m_pPlugInTools->GetTool(ui.m_nID);
    ui.Enable(pane != nullptr);
    ui.SetCheck(pane && pane->isVisible() ? 1 : 0);
    return true;
}

bool CMainFrameCommands::OnUpdateCommand(CCmdUI &ui)
{
    if (isToolCommand(ui.m_nID))
        return updateToolCommand(ui);
    const Entry *entry = find(ui.m_nID);
    if (!entry)
        return false;
    // StepToTake is handled apart from the other rules because it sets the text as well as the
    // enabled state. Untouched sets nothing here, yet the function still returns true, so the
    // request ends with this table.
    if (entry->rule == Rule::StepToTake)
        updateStepCommand(ui);
    else if (entry->rule != Rule::Untouched)
        ui.Enable(isEnabled(entry->rule));
    updateCheck(ui);
    return true;
}

// The layout shown and the panes shown are checked: a button says so to a
// screen reader, not only by its looks.
void CMainFrameCommands::updateCheck(CCmdUI &ui) const
{
    // Style 0 stands for no layout manager yet; neither layout is checked then, as the cases below
    // test for 2 and 1.
    const int style = m_frame.m_pLayoutManager ? m_frame.m_pLayoutManager->GetCurrentStyle() : 0;
    const auto shown = [](const QDockWidget *pane) { return pane && pane->isVisible() ? 1 : 0; };
    switch (ui.m_nID) {
    case ID_VIEW_RIBBON:
        ui.SetCheck(style == 2 ? 1 : 0);
        break;
    case ID_VIEW_CLASSIC:
        ui.SetCheck(style == 1 ? 1 : 0);
        break;
    case ID_VIEW_EXPLORER:
        ui.SetCheck(shown(m_frame.m_pExplorer));
        break;
    case ID_VIEW_UNDO_HISTORY:
        ui.SetCheck(shown(m_frame.m_pUndoHistoryPane));
        break;
    case ID_VIEW_HISTORY:
        ui.SetCheck(shown(m_frame.m_pHistoryDock));
        break;
    default:
        break;
    }
}

// Serves both undo and redo; the ID decides which side of the project's step stack is asked.
void CMainFrameCommands::updateStepCommand(CCmdUI &ui)
{
    const QUndoStack &steps = m_frame.m_project.undoHistory().stack();
    const bool undo = ui.m_nID == ID_EDIT_UNDO;
    const bool available = undo ? steps.canUndo() : steps.canRedo();
    ui.Enable(available);
    // Keeps only what comes before the first line break of the string, so any further lines stay
    // out of the button and menu text.
    const QString plain = Utils::LoadStringW(ui.m_nID).section(u'\n', 0, 0);
    if (available) {
        // A name in the step's text is no mnemonic.
        QString step = undo ? steps.undoText() : steps.redoText();
        // Doubling makes the menu show a literal ampersand: a step named "R&D" becomes "R&&D" and
        // is displayed as "R&D".
        step.replace(u'&', QStringLiteral("&&"));
        ui.SetText(Utils::LoadStringW(undo ? IDS_UNDO_STEP : IDS_REDO_STEP).arg(step));
    } else {
        // Puts the plain label back; otherwise the name of the last available step would stay on
        // the disabled command.
        ui.SetText(plain);
    }
    // The ribbon's button keeps its short label, so that a long step cannot
    // squeeze the other buttons; its tooltip and the menu name the step.
    if (CCommandAction *action = m_frame.m_commands.action(ui.m_nID))
        action->setIconText(withoutMnemonic(plain));
}

bool CMainFrameCommands::isEnabled(Rule rule) const
{
    const int style = m_frame.m_pLayoutManager ? m_frame.m_pLayoutManager->GetCurrentStyle() : 0;
    switch (rule) {
    case Rule::HasProject:
        return m_frame.m_project.GetProjectItem() != nullptr;
    case Rule::HasRecord:
        // The project item is tested first, so the stored history is read only while a project is
        // open.
        return m_frame.m_project.GetProjectItem() && !m_frame.m_project.storedHistory().history().records.empty();
    case Rule::NotRibbon:
        return style != int(Opt::kUIStyleRibbon);
    case Rule::NotClassic:
        return style != int(Opt::kUIStyleClassic);
    // These rules never disable a command here. OnUpdateCommand deals with Untouched and
    // StepToTake before it would call this function.
    case Rule::Always:
    case Rule::Untouched:
    case Rule::StepToTake:
        break;
    }
    return true;
}

// --- project commands ---

void CMainFrameCommands::OnNewProject()
{
    showProjectAfter(m_frame.m_project.NewProject());
}

void CMainFrameCommands::OnOpenProject()
{
    // A null path asks for the open-file dialog, and 0 instead of 1 lets the recent-project list
    // take part.
    m_frame.OnOpenProjectRequest(0, nullptr);
}

// Shows the imported project first and then offers to save it, so the user already sees the result
// when choosing a file. The saved mark and the recent list follow only a successful save.
void CMainFrameCommands::OnImportDump()
{
    CINV_Project &project = m_frame.m_project;
    const int imported = project.ImportDump();
    // Called for a failed import too, because the failure may have left no project open.
    showProjectAfter(imported);
    if (imported != 1)
        return;
    // A cancelled choice leaves the project changed and without a file.
    if (project.SaveAs() == 1) {
        m_frame.MarkSaved();
        m_frame.AddToRecentList(project.GetProjectPath());
    }
}

// Three outcomes: 1 means a new project is in place and is shown; any other value with no project
// item left clears the display; any other value with an item still there means the old project is
// still open, and nothing is touched.
void CMainFrameCommands::showProjectAfter(int replaced)
{
    if (replaced == 1) {
        m_frame.ShowOpenProject();
    } else if (!m_frame.m_project.GetProjectItem()) {
        // The command closed the old project before it failed.
        m_frame.RebuildTree();
        m_frame.ShowNoProject();
    }
}

void CMainFrameCommands::OnCloseProject()
{
    // Any result but 1 leaves tree, status text and colour alone; they are cleared only after a
    // successful close.
    if (m_frame.m_project.Close() != 1)
        return;
    m_frame.RebuildTree();
    m_frame.ShowNoProject();
}

void CMainFrameCommands::OnSaveProject()
{
    CINV_Project &project = m_frame.m_project;
    if (project.Save() != 1)
        return;
    m_frame.MarkSaved();
    m_frame.AddToRecentList(project.GetProjectPath());
}

void CMainFrameCommands::OnSaveProjectAs()
{
    if (m_frame.m_project.SaveAs() == 1)
        m_frame.MarkSaved();
}

void CMainFrameCommands::OnCompareProjects()
{
    m_frame.m_project.CompareProjects();
}

void CMainFrameCommands::OnOptions()
{
    m_frame.m_project.ShowOptions();
}

void CMainFrameCommands::OnExit()
{
    // Goes through the window's close event, so leaving the program can still be refused there.
    m_frame.close();
}

// --- window commands ---

void CMainFrameCommands::OnCustomizeToolbars()
{
    // The cast gives null when the manager returns no classic layout for style 1; the command then
    // does nothing.
    auto *classic = dynamic_cast<CUI_ClassicLayout *>(m_frame.m_pLayoutManager->GetLayout(1));
    if (!classic)
        return;
    auto *dialog = new CDlgCustomizeToolbars(*classic, m_frame.m_commands, m_frame.workspaceState(), &m_frame);
    // The dialog is not modal: show() returns at once, so it lives on the heap and deletes itself
    // when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void CMainFrameCommands::switchLayout(int style)
{
    // Switches the window first, then stores the style, which LoadFrame reads to choose the layout
    // at the next start.
    m_frame.m_pLayoutManager->SwitchTo(style);
    CAppOptions::GetInstance().Set(Opt::kUIStyle, quint32(style));
}

void CMainFrameCommands::OnRibbonLayout()
{
    switchLayout(int(Opt::kUIStyleRibbon));
}

void CMainFrameCommands::OnClassicLayout()
{
    switchLayout(int(Opt::kUIStyleClassic));
}

void CMainFrameCommands::OnToggleExplorer()
{
    togglePane(m_frame.m_pExplorer);
}

void CMainFrameCommands::OnToggleUndoHistory()
{
    togglePane(m_frame.m_pUndoHistoryPane);
}

void CMainFrameCommands::OnToggleHistory()
{
    togglePane(m_frame.m_pHistoryDock);
}

// Of the item selected in the explorer: a drive, or the whole project.
void CMainFrameCommands::OnTakeSnapshot()
{
    CDlgSnapshot dialog(m_frame.m_project, m_frame.m_pExplorer->selectedItem(), &m_frame);
    // The history pane is reread only when the dialog was accepted; a cancelled one leaves it as
    // it is.
    if (dialog.DoModal() == QDialog::Accepted)
        m_frame.RefreshHistory();
}

void CMainFrameCommands::togglePane(QDockWidget *pane)
{
    if (!pane)
        return;
    // Visibility is asked again after the change, so only a pane that now shows is raised. Raising
    // brings it to the front when it shares its place with other tabbed panes.
    pane->setVisible(!pane->isVisible());
    if (pane->isVisible())
        pane->raise();
}

void CMainFrameCommands::OnUndo()
{
    m_frame.m_project.undoHistory().stack().undo();
}

void CMainFrameCommands::OnRedo()
{
    m_frame.m_project.undoHistory().stack().redo();
}

// Reaches the status bar by event name, under which AttachToModel registers it. The pair and the
// event live on this function's stack, so a receiver must not keep a pointer to either.
void CMainFrameCommands::sendStatusBarRequest(qint32 type)
{
    EventPair pair{0, type};
    CPairEvent event(QString::fromUtf16(Events::kStatusBar), &pair);
    m_frame.m_services.Broadcast(&event);
}

void CMainFrameCommands::OnZoomSlider()
{
    sendStatusBarRequest(CRibbonStatusBarEx::kSendSliderZoom);
}

void CMainFrameCommands::OnZoomPane()
{
    sendStatusBarRequest(CRibbonStatusBarEx::kZoomDialog);
}

void CMainFrameCommands::OnDriveInformation()
{
    // The handler is optional: with no drive commands linked, the command stays enabled but has no
    // effect.
    if (ICommandHandler *handler = m_frame.m_links.driveCommands)
        handler->OnCommand40180();
}

void CMainFrameCommands::OnDriveConnectionState()
{
    if (ICommandHandler *handler = m_frame.m_links.driveCommands)
        handler->OnCommand40181();
}

// Page setup, print, preview and both exports share this one object, so what page setup changes in
// it is there for a later print.
CReportPrinter &CMainFrameCommands::printer()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<CReportPrinter>();
    return *m_pPrinter;
}

// Asks the providers in list order whether they know the current document's widget; the first to
// return an item decides the report. With no document open, or one no provider knows, the report
// covers the whole project. A view that never set the changed-only property counts as false.
ProjectReport CMainFrameCommands::activeReport() const
{
    const QMdiSubWindow *child = m_frame.m_pDocuments->currentSubWindow();
    for (const IUIProvider *provider : m_frame.m_links.uiProviders) {
        if (const IItem *item = child ? provider->GetViewItem(child->widget()) : nullptr)
            return Report::FromItem(item, child->widget()->property(ViewProperty::kChangedOnly).toBool());
    }
    return Report::FromProject(m_frame.m_project.GetProjectItem(), {});
}

void CMainFrameCommands::OnPrintSetup()
{
    printer().PageSetup(&m_frame);
}

void CMainFrameCommands::OnPrint()
{
    printer().Print(activeReport(), &m_frame);
}

void CMainFrameCommands::OnPrintPreview()
{
    printer().Preview(activeReport(), &m_frame);
}

void CMainFrameCommands::OnExportPdf()
{
    printer().ExportPdf(activeReport());
}

void CMainFrameCommands::OnExportRecord()
{
    const IItem *project = m_frame.m_project.GetProjectItem();
    const std::vector<CommissioningRecord> &records = m_frame.m_project.storedHistory().history().records;
    // Repeats the HasRecord test, since back() on an empty list is undefined and a command may
    // arrive without a preceding update. Of several records, the last in the list is exported.
    if (project && !records.empty())
        printer().ExportRecord(*project, records.back());
}
