#pragma once

#include "framework/CommandTarget.h"

#include <memory>
#include <span>

class CMainFrame;
class CReportPrinter;
class QDockWidget;
struct ProjectReport;

// The main frame's own command table: what each command does and when it is
// enabled. First link of the frame's routing.
class CMainFrameCommands : public CCmdTarget
{
public:
    // When a command is enabled.
    enum class Rule {
        Always,
        HasProject, // a project item exists
        NotRibbon,  // the current layout is not the ribbon
        NotClassic, // the current layout is not the classic one
        Untouched,  // the state stays as it is
        StepToTake, // the history has a step to undo or redo; the text names it
        HasRecord,  // the project's history holds a commissioning record
    };
    using Handler = void (CMainFrameCommands::*)();
    struct Entry
    {
        unsigned first;
        unsigned last;
        Handler run; // null: only the update rule is the frame's
        Rule rule;
    };

    explicit CMainFrameCommands(CMainFrame &frame);
    ~CMainFrameCommands() override;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;

    static std::span<const Entry> table();

private:
    static const Entry s_table[];

    static const Entry *find(unsigned id);
    static bool isToolCommand(unsigned id);
    bool updateToolCommand(CCmdUI &ui);
    bool isEnabled(Rule rule) const;
    void updateStepCommand(CCmdUI &ui);
    void updateCheck(CCmdUI &ui) const;

    void OnNewProject();
    void OnOpenProject();
    void OnImportDump();
    // Tree, status text and colour after a command that may have replaced the project.
    void showProjectAfter(int replaced);
    void OnCloseProject();
    void OnSaveProject();
    void OnSaveProjectAs();
    void OnCompareProjects();
    void OnExit();
    void OnOptions();
    void OnCustomizeToolbars();
    void OnRibbonLayout();
    void OnClassicLayout();
    void OnToggleExplorer();
    void OnToggleUndoHistory();
    void OnToggleHistory();
    void OnTakeSnapshot();
    void togglePane(QDockWidget *pane);
    void OnUndo();
    void OnRedo();
    void OnZoomSlider();
    void OnZoomPane();
    void OnDriveInformation();
    void OnDriveConnectionState();
    void OnPrintSetup();
    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();
    void OnExportRecord();

    // The active parameter view's values, or the whole project's.
    ProjectReport activeReport() const;
    CReportPrinter &printer();

    void switchLayout(int style);
    void sendStatusBarRequest(qint32 type);

    CMainFrame &m_frame;
    std::unique_ptr<CReportPrinter> m_pPrinter; // made on first use; the print settings of this run
};
