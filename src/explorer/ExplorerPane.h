#pragma once

#include "explorer/IExplorerTreeOwner.h"
#include "framework/CommandTarget.h"

#include <QDockWidget>

class CAppImpl;
class CINV_TreeManipulator;
class ExplorerTree;
class IItem;
class ProjectSearchPanel;

// The docking pane that shows the open project as a tree. It holds almost
// no logic: keys, tree notifications and commands go to the tree
// manipulator, only Copy goes straight to the clipboard. As a command target
// it asks the selected item first; without a manipulator it handles nothing.
class CExplorerPane : public QDockWidget, public CCmdTarget, public IExplorerTreeOwner
{
public:
    explicit CExplorerPane(QWidget *parent = nullptr);
    ~CExplorerPane() override;

    // Called once by the main frame after the pane exists: hands the
    // manipulator the services and the tree, and the tree the item images.
    void AttachManipulator(CINV_TreeManipulator *manipulator, CAppImpl *appImpl);
    CINV_TreeManipulator *GetManipulator() const { return m_pManipulator; }
    ExplorerTree *GetTree() const { return m_wndTree; }
    ProjectSearchPanel *GetSearch() const { return m_pSearch; }
    // The item of the selected node, or null.
    IItem *selectedItem() const;

    // CCmdTarget
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;

    // IExplorerTreeOwner
    // Besides the tree's keys, Copy and Paste (Ctrl+C, Ctrl+Insert; Ctrl+V,
    // Shift+Insert) run commands 57634 and 57637 instead of copying labels.
    bool PreTranslateKey(QKeyEvent *event) override;
    bool WantsKey(const QKeyEvent *event) const override;
    // 57634 or 57637 for the platform's copy and paste keys; 0 for others.
    static unsigned ClipboardCommandOf(const QKeyEvent *event);
    void OnSelChanged() override;
    int OnDoubleClick() override;
    void OnContextMenu(bool byKeyboard) override;
    int OnBeginLabelEdit(QLineEdit &editor) override;
    void OnEndLabelEdit(const QString *text) override;
    bool CanDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) const override;
    void OnDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) override;

private:
    bool isPaneCommand(unsigned id) const;
    void updatePaneCommand(CCmdUI &ui) const;
    void copyCurrent();
    void showSearch();

    ExplorerTree *m_wndTree;                        // a child of the search panel
    ProjectSearchPanel *m_pSearch;                  // the pane's widget
    CINV_TreeManipulator *m_pManipulator = nullptr; // not owned: one for the program
};
