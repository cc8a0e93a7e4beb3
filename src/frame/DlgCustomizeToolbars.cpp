/*
 * Builds a two-level tree, toolbars above their buttons, in which a check mark means that the
 * button is shown. The constructor makes the widgets, OnInitDialog fills the tree from the hidden
 * lists of the workspace state, and ShowAll and the user's clicks change nothing but check marks.
 * Only OnOK reads the marks back, stores them and applies them to the toolbars, so Cancel has
 * nothing to undo.
 */
#include "frame/DlgCustomizeToolbars.h"

#include "frame/ToolbarButtons.h"
#include "frame/UI_ClassicLayout.h"
#include "frame/WorkspaceState.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the toolbar's id on a top-level item and the button's command id on a child, so OnOK can
// work from the tree alone.
constexpr int kCommandRole = Qt::UserRole;

} // namespace

CDlgCustomizeToolbars::CDlgCustomizeToolbars(CUI_ClassicLayout &layout, CCommandManager &commands,
                                             const CWorkspaceState &state, QWidget *parent)
    : CDialogBase(IDD_CUSTOMIZE_TOOLBARS, parent),
      m_layout(layout),
      m_commands(commands),
      m_state(state),
      m_pTree(new QTreeWidget(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_CUSTOMIZE_CAPTION));
    m_pTree->setObjectName(QString::number(IDC_CUSTOMIZE_BUTTONS));
    m_pTree->setHeaderHidden(true);
    m_pTree->setAccessibleName(Utils::LoadStringW(IDS_A11Y_TOOLBAR_BUTTONS));
    m_pTree->setRootIsDecorated(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Utils::LoadStringW(IDS_CUSTOMIZE_OK), QDialogButtonBox::AcceptRole);
    buttons->addButton(Utils::LoadStringW(IDS_CUSTOMIZE_CANCEL), QDialogButtonBox::RejectRole);
    // ResetRole raises neither accepted nor rejected, so this button needs its own connection and
    // leaves the dialog open.
    QPushButton *showAll = buttons->addButton(Utils::LoadStringW(IDS_CUSTOMIZE_SHOW_ALL), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(showAll, &QPushButton::clicked, this, &CDlgCustomizeToolbars::ShowAll);

    auto *column = new QVBoxLayout(this);
    auto *hint = new QLabel(Utils::LoadStringW(IDS_CUSTOMIZE_HINT), this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addWidget(m_pTree, 1);
    column->addWidget(buttons);
    resize(360, 460);
}

void CDlgCustomizeToolbars::OnInitDialog()
{
    m_pTree->clear();
    // A toolbar that the layout does not have gets no item, and OnOK then leaves its stored list
    // untouched.
    for (unsigned id : CUI_ClassicLayout::kToolBars) {
        if (m_layout.toolBar(id))
            addToolBar(id)->setExpanded(true);
    }
}

QTreeWidgetItem *CDlgCustomizeToolbars::addToolBar(unsigned id)
{
    auto *bar = new QTreeWidgetItem(m_pTree, {Utils::LoadStringW(id)});
    bar->setData(0, kCommandRole, id);
    // A heading only: it can be neither selected nor checked.
    bar->setFlags(Qt::ItemIsEnabled);
    const QList<unsigned> hidden = m_state.HiddenButtons(id);
    for (unsigned command : ToolbarButtons::resourceButtons(id, m_commands)) {
        auto *button = new QTreeWidgetItem(bar, {m_commands.action(command)->iconText()});
        button->setIcon(0, m_commands.icon(command));
        button->setData(0, kCommandRole, command);
        button->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The state lists what is hidden, so a command missing from the list starts checked.
        button->setCheckState(0, hidden.contains(command) ? Qt::Unchecked : Qt::Checked);
    }
    return bar;
}

void CDlgCustomizeToolbars::ShowAll()
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *bar = m_pTree->topLevelItem(i);
        for (int j = 0; j < bar->childCount(); ++j)
            bar->child(j)->setCheckState(0, Qt::Checked);
    }
}

QList<unsigned> CDlgCustomizeToolbars::hiddenOf(const QTreeWidgetItem &toolBar) const
{
    // Collects the unchecked children in tree order: with commands 10, 11 and 12 and only 11
    // unchecked, the result holds 11 alone.
    QList<unsigned> hidden;
    for (int j = 0; j < toolBar.childCount(); ++j) {
        const QTreeWidgetItem *button = toolBar.child(j);
        if (button->checkState(0) != Qt::Checked)
            hidden.append(button->data(0, kCommandRole).toUInt());
    }
    return hidden;
}

void CDlgCustomizeToolbars::OnOK()
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_pTree->topLevelItem(i);
        const unsigned id = item->data(0, kCommandRole).toUInt();
        const QList<unsigned> hidden = hiddenOf(*item);
        // An empty list is stored too, otherwise an earlier choice would survive after every
        // button was checked again.
        m_state.SetHiddenButtons(id, hidden);
        if (QToolBar *bar = m_layout.toolBar(id))
            ToolbarButtons::apply(*bar, id, m_commands, hidden);
    }
    CDialogBase::OnOK();
}
