/*
 * Shows the texts of m_lstItems and keeps the picked one for GetSelectedText. The owner sets
 * m_lstItems and m_strInitial before the dialog runs, as OnInitDialog reads them then; OnOK stores
 * the current row's text, or an empty text when no row is current.
 */
#include "compare/DlgSelectItem.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSelectItem::CDlgSelectItem(QWidget *parent) : CDialogBase(IDD_SELECT_ITEM, parent), m_wndList(new QListWidget(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_SELECT_ITEM_CAPTION));
    m_wndList->setObjectName(QString::number(IDC_SELECT_ITEM_LIST));
    m_wndList->setAccessibleName(Utils::LoadStringW(IDS_A11Y_ITEM_LIST));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(Utils::LoadStringW(IDS_SELECT_ITEM_OK), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(Utils::LoadStringW(IDS_SELECT_ITEM_CANCEL), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_wndList);
    layout->addWidget(buttons);
}

void CDlgSelectItem::OnInitDialog()
{
    m_wndList->addItems(m_lstItems);
    int chosen = 0;
    if (!m_strInitial.isEmpty()) {
        // With the initial text "ab" and the entries "Xy", "ABC" and "abd", row 1 is chosen, as
        // the first match ends the loop. Without a match row 0 stays chosen.
        for (int row = 0; row < m_lstItems.size(); ++row) {
            if (m_lstItems[row].startsWith(m_strInitial, Qt::CaseInsensitive)) {
                chosen = row;
                break;
            }
        }
    }
    m_wndList->setCurrentRow(m_lstItems.isEmpty() ? -1 : chosen);
}

void CDlgSelectItem::OnOK()
{
    const QListWidgetItem *current = m_wndList->currentItem();
    m_strSelected = current ? current->text() : QString();
    CDialogBase::OnOK();
}
