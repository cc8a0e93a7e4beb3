/*
 * Creates a dialog's OK and Cancel buttons with texts from the string resources and connects them
 * to the dialog's virtual accept and reject.
 */
#include "pack/DialogButtons.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
} // namespace

namespace DialogButtons {

QDialogButtonBox *MakeOkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    // The role decides the signal: AcceptRole makes a click emit accepted, RejectRole makes it
    // emit rejected. The connections below depend on this.
    QPushButton *ok = buttons->addButton(Utils::LoadStringW(IDS_BUTTON_OK), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(Utils::LoadStringW(IDS_BUTTON_CANCEL), QDialogButtonBox::RejectRole);
    ok->setObjectName(QString::number(kIdOk));
    cancel->setObjectName(QString::number(kIdCancel));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace DialogButtons
