/*
 * Lets the user edit the connection of one drive: the form is loaded from the drive's settings,
 * and OK writes them back only once the form finds them usable. Cancel leaves the drive untouched,
 * since the form works on a copy.
 */
#include "views/ConnectionDialog.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "views/ConnectionForm.h"

#include "pellux/IItem.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CConnectionDialog::CConnectionDialog(const DriveContext &context, CDriveData &data, QWidget *parent)
    : QDialog(parent), m_context(context), m_data(data), m_pForm(new CConnectionForm(context, this))
{
    setObjectName(QStringLiteral("VelmoraConnection"));
    const IItem *owner = data.GetOwnerItem();
    setWindowTitle(context.Text(IDS_VELMORA_LINK_DIALOG_TITLE).arg(owner ? owner->GetName() : QString()));
    m_pForm->Load(data.GetConnectionSettings());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pForm);
    layout->addWidget(buttons);
}

// An unusable address keeps the dialog open; the form says why.
void CConnectionDialog::accept()
{
    // Returning without calling the base class is what keeps the dialog open.
    if (!m_pForm->IsValid())
        return;
    // Stored before the base call, so the group already holds the new settings when the dialog
    // reports acceptance.
    m_pForm->Settings().Store(*m_data.GetPropertyGroup(ConnectionSettings::kGroupName));
    QDialog::accept();
}
