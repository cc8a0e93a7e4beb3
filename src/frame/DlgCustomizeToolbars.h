#pragma once

#include "pellux/DialogBase.h"

class CCommandManager;
class CUI_ClassicLayout;
class CWorkspaceState;
class QTreeWidget;
class QTreeWidgetItem;

// Lets the user choose which buttons each toolbar of the classic layout
// shows. OK applies the choice and keeps it in the workspace section.
class CDlgCustomizeToolbars : public CDialogBase
{
    Q_OBJECT

public:
    CDlgCustomizeToolbars(CUI_ClassicLayout &layout, CCommandManager &commands, const CWorkspaceState &state,
                          QWidget *parent = nullptr);

    QTreeWidget *buttonTree() const { return m_pTree; }
    // Checks every button again.
    void ShowAll();

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    QTreeWidgetItem *addToolBar(unsigned id);
    QList<unsigned> hiddenOf(const QTreeWidgetItem &toolBar) const;

    CUI_ClassicLayout &m_layout;
    CCommandManager &m_commands;
    const CWorkspaceState &m_state;
    QTreeWidget *m_pTree;
};
