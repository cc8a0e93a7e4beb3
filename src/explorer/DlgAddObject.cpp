#include "explorer/DlgAddObject.h"

#include "framework/FieldLabel.h"
#include "pack/DialogButtons.h"
#include "pack/ReportGridCtrl.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kMarker = QStringLiteral("+");
} // namespace

CDlgAddObject::CDlgAddObject(QWidget *parent)
    : CDialogBase(IDD_ADD_OBJECT, parent),
      m_strName(Utils::LoadStringW(IDS_ADD_OBJECT_NEW_NAME)),
      m_pGrid(nullptr),
      m_editName(new QLineEdit(this)),
      m_pListLabel(nullptr)
{
    setWindowTitle(Utils::LoadStringW(IDS_ADD_OBJECT_CAPTION));
    m_editName->setObjectName(QString::number(IDC_ADD_OBJECT_NAME));
    auto *layout = new QVBoxLayout(this);
    auto *nameLabel = new QLabel(Utils::LoadStringW(IDS_ADD_OBJECT_NAME), this);
    nameLabel->setBuddy(m_editName);
    layout->addWidget(nameLabel);
    layout->addWidget(m_editName);
    m_pListLabel = new QLabel(Utils::LoadStringW(IDS_ADD_OBJECT_LIST), this);
    layout->addWidget(m_pListLabel);
    layout->addWidget(DialogButtons::MakeOkCancel(this));
    resize(420, 360);
}

// The grid takes the place between the list's label and the buttons.
void CDlgAddObject::OnInitDialog()
{
    m_pGrid = new CReportGridCtrl(this);
    m_pGrid->setObjectName(QString::number(IDC_ADD_OBJECT_GRID));
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->insertWidget(layout->count() - 1, m_pGrid, 1);
    FieldLabel::Attach(m_pListLabel, m_pGrid);
    // The row that was double-clicked is the selected one; the key is not needed.
    connect(m_pGrid, &CReportGridCtrl::RowDoubleClicked, this, &CDlgAddObject::OnOK);
    fillGrid();
    m_pGrid->SelectRow(1);
    m_editName->setText(m_strName);
    m_editName->setFocus();
    m_editName->selectAll();
}

void CDlgAddObject::fillGrid()
{
    // The order of the texts has to agree with the grid's column constants, by which OnOK reads
    // them back.
    for (const CObjectProperty &object : m_lstObjects)
        m_pGrid->AddRow({kMarker, object.GetObject(), object.GetCategory(), object.GetHandlerKey()},
                        object.GetDescription());
}

void CDlgAddObject::OnOK()
{
    m_strName = m_editName->text();
    const QModelIndex row = m_pGrid ? m_pGrid->GetCurrentRow() : QModelIndex();
    // Returning without EndDialog keeps the dialog open, and the earlier handler, object and
    // category stay as they were.
    if (!row.isValid())
        return;
    m_strHandler = m_pGrid->GetRowText(row, CReportGridCtrl::HandlerColumn);
    m_strObject = m_pGrid->GetRowText(row, CReportGridCtrl::ObjectColumn);
    m_strCategory = m_pGrid->GetRowText(row, CReportGridCtrl::CategoryColumn);
    EndDialog(QDialog::Accepted);
}

CINV_TreeManipulator::AddObjectDialog AddObjectDialogFor(QWidget *parent)
{
    return [parent](const QList<CObjectProperty> &objects, AddObjectChoice &choice) {
        CDlgAddObject dialog(parent);
        dialog.m_lstObjects = objects;
        // An empty proposal leaves the default name that the constructor loaded.
        if (!choice.strNewName.isEmpty())
            dialog.SetProposedName(choice.strNewName);
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        // Reached only after OK, so cancelling leaves the caller's choice unchanged.
        choice = {dialog.GetChosenHandler(), dialog.GetChosenObject(), dialog.GetNewName()};
        return true;
    };
}
