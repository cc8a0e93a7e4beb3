/*
 * Turns Qt's accept, reject and show event into the overridable OnOK, OnCancel and OnInitDialog.
 */
#include "pellux/DialogBase.h"

#include <QShowEvent>

CDialogBase::CDialogBase(unsigned templateId, QWidget *parent) : QDialog(parent), m_templateId(templateId) {}

int CDialogBase::DoModal()
{
    return exec();
}

void CDialogBase::accept()
{
    OnOK();
}

void CDialogBase::reject()
{
    OnCancel();
}

void CDialogBase::showEvent(QShowEvent *event)
{
    if (!m_bInitialised) {
        // Set first, so a nested show event cannot run OnInitDialog again.
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
