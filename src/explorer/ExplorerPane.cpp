#include "explorer/ExplorerPane.h"

#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "explorer/ProjectSearchPanel.h"
#include "host/AppImpl.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QKeyEvent>
#include <QLineEdit>

CExplorerPane::CExplorerPane(QWidget *parent)
    : QDockWidget(parent), m_wndTree(new ExplorerTree(this)), m_pSearch(new ProjectSearchPanel(m_wndTree, this))
{
    setObjectName(QString::number(ID_EXPLORER_PANE));
    setWindowTitle(Utils::LoadStringW(IDS_EXPLORER_CAPTION));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    resize(300, 200);
    m_wndTree->setObjectName(QString::number(IDC_EXPLORER_TREE));
    m_wndTree->setOwner(this);
    m_wndTree->setAccessibleName(windowTitle());
    setWidget(m_pSearch);
}

CExplorerPane::~CExplorerPane()
{
    // The tree is destroyed after this body, with the child widgets. It must not report to a
    // half-destroyed pane, and the manipulator, which the pane does not own, must drop its pointer
    // to the tree.
    m_wndTree->setOwner(nullptr);
    if (m_pManipulator)
        m_pManipulator->detach(m_wndTree);
}

void CExplorerPane::AttachManipulator(CINV_TreeManipulator *manipulator, CAppImpl *appImpl)
{
    m_pManipulator = manipulator;
    if (manipulator)
        manipulator->attach(m_wndTree);
    // A node takes its icon when it is made, so the images must be set before the tree is filled;
    // nodes made earlier stay without one.
    m_wndTree->setImageList(appImpl ? &appImpl->GetImageList() : nullptr);
    m_pSearch->attach(manipulator, appImpl);
}

IItem *CExplorerPane::selectedItem() const
{
    return m_pManipulator ? m_pManipulator->GetSelectedItem() : nullptr;
}

// --- commands ---

bool CExplorerPane::isPaneCommand(unsigned id) const
{
    switch (id) {
    case ID_EXPLORER_ADD_OBJECT:
    case ID_EXPLORER_DELETE:
    case ID_EXPLORER_ITEM_COMMAND:
    case ID_EXPLORER_RENAME:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EXPLORER_FIND:
        return true;
    default:
        return false;
    }
}

bool CExplorerPane::HandlesCommand(unsigned id) const
{
    if (!m_pManipulator)
        return false;
    IItem *item = selectedItem();
    return (item && item->HandlesCommand(id)) || isPaneCommand(id);
}

bool CExplorerPane::OnCommand(unsigned id)
{
    if (!m_pManipulator)
        return false;
    // The item may take over a pane command such as Delete; the switch below runs when the item
    // returns false.
    if (IItem *item = selectedItem(); item && item->OnCommand(id))
        return true;
    switch (id) {
    case ID_EXPLORER_ADD_OBJECT:
        m_pManipulator->AddObject();
        return true;
    case ID_EXPLORER_DELETE:
        m_pManipulator->DeleteSelected();
        return true;
    case ID_EXPLORER_ITEM_COMMAND:
        m_pManipulator->RunItemCommand();
        return true;
    case ID_EXPLORER_RENAME:
        m_pManipulator->BeginRename();
        return true;
    case ID_EDIT_COPY:
        copyCurrent();
        return true;
    case ID_EDIT_PASTE:
        m_pManipulator->Paste();
        return true;
    case ID_EXPLORER_FIND:
        showSearch();
        return true;
    default:
        return false;
    }
}

void CExplorerPane::showSearch()
{
    show();
    raise();
    m_pSearch->focusField();
}

void CExplorerPane::copyCurrent()
{
    // GetCurrentItem gives the node last selected or right-clicked. The caller has already checked
    // the manipulator.
    IItem *item = m_pManipulator->GetCurrentItem();
    if (item && item->CanCopy() != 0)
        CClipboardHelper().Copy(item);
}

bool CExplorerPane::OnUpdateCommand(CCmdUI &ui)
{
    if (!m_pManipulator)
        return false;
    if (IItem *item = selectedItem(); item && item->OnUpdateCommand(ui))
        return true;
    // False tells the caller that the state of this command was not set here.
    if (!isPaneCommand(ui.m_nID))
        return false;
    updatePaneCommand(ui);
    return true;
}

void CExplorerPane::updatePaneCommand(CCmdUI &ui) const
{
    const IItem *item = selectedItem();
    switch (ui.m_nID) {
    case ID_EXPLORER_ADD_OBJECT:
        ui.Enable(item && m_pManipulator->CanAddObject() != 0);
        break;
    case ID_EXPLORER_DELETE:
        ui.Enable(item && item->CanDelete() != 0);
        break;
    case ID_EXPLORER_ITEM_COMMAND:
        ui.Enable(item && item->HasCommand() != 0);
        ui.SetText(m_pManipulator->GetCommandText());
        break;
    case ID_EXPLORER_RENAME:
        ui.Enable(item && item->CanRename() == 1);
        break;
    case ID_EDIT_COPY:
        ui.Enable(item && item->CanCopy() != 0);
        break;
    case ID_EDIT_PASTE:
        ui.Enable(m_pManipulator->CanPaste() != 0);
        break;
    case ID_EXPLORER_FIND:
        ui.Enable(true);
        break;
    default:
        break;
    }
}

// --- keys and tree notifications ---

bool CExplorerPane::WantsKey(const QKeyEvent *event) const
{
    // While a label is edited the keys are not claimed, so Ctrl+C copies the marked text and not
    // the item.
    return m_pManipulator && m_pManipulator->IsEditing() == 0 && ClipboardCommandOf(event) != 0;
}

unsigned CExplorerPane::ClipboardCommandOf(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        return ID_EDIT_COPY;
    if (event->matches(QKeySequence::Paste))
        return ID_EDIT_PASTE;
    return 0;
}

bool CExplorerPane::PreTranslateKey(QKeyEvent *event)
{
    if (!m_pManipulator)
        return false;
    // Read once before any action, because FocusTree and EndRename can close the editor.
    const bool editing = m_pManipulator->IsEditing() != 0;
    // In the label editor the clipboard keys work on its text.
    if (const unsigned command = ClipboardCommandOf(event); command != 0 && !editing)
        return OnCommand(command);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (editing)
            m_pManipulator->FocusTree(); // leaving the editor ends the edit
        else
            m_pManipulator->OpenSelected();
        return true;
    case Qt::Key_Delete:
        // In the label editor Delete edits the text.
        if (editing)
            return false;
        m_pManipulator->DeleteSelected();
        return true;
    case Qt::Key_F2:
        return m_pManipulator->BeginRename() == 1;
    case Qt::Key_Escape:
        if (!editing)
            return false;
        // 1 cancels: the item keeps its name and the tree closes the editor.
        m_pManipulator->EndRename(1);
        return true;
    default:
        return false;
    }
}

void CExplorerPane::OnSelChanged()
{
    if (m_pManipulator)
        m_pManipulator->OnSelChanged();
}

bool CExplorerPane::CanDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) const
{
    return m_pManipulator && m_pManipulator->CanDropNode(dragged, target) == 1;
}

void CExplorerPane::OnDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target)
{
    if (m_pManipulator)
        m_pManipulator->DropNode(dragged, target);
}

int CExplorerPane::OnDoubleClick()
{
    // The 1 keeps the tree from toggling the node; with 0, when no view was opened, the double
    // click expands or collapses it as usual.
    return m_pManipulator && m_pManipulator->OpenSelected() == 1 ? 1 : 0;
}

void CExplorerPane::OnContextMenu(bool byKeyboard)
{
    if (m_pManipulator)
        m_pManipulator->ShowContextMenu(byKeyboard);
}

int CExplorerPane::OnBeginLabelEdit(QLineEdit &editor)
{
    // Without a manipulator this is null as well, so the pointer can be used below without another
    // check.
    const IItem *item = selectedItem();
    if (!item || item->CanRename() != 1)
        return 1;
    // The label can hold more than the name, so the editor is filled with the name alone.
    editor.setText(m_pManipulator->GetEditName());
    editor.selectAll();
    return 0;
}

void CExplorerPane::OnEndLabelEdit(const QString *text)
{
    if (!m_pManipulator)
        return;
    // The tree calls this while its editor is still open, so IsEditing is still 1 and a null text
    // is what normally makes this a cancel. EndRename then calls endEditLabelNow itself, which the
    // tree ignores because the edit is already ending.
    const int cancel = m_pManipulator->IsEditing() == 0 || !text ? 1 : 0;
    m_pManipulator->EndRename(cancel);
}
