#pragma once

#include "pellux/PelluxExport.h"

#include <QDialog>

class QShowEvent;

// Base of the program's and the plug-in's dialogs: a modal dialog known by its
// template ID, initialised once right before it first shows, and closed through
// OnOK / OnCancel so that a derived dialog can refuse to close.
class PELLUX_EXPORT CDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit CDialogBase(unsigned templateId, QWidget *parent = nullptr);

    unsigned GetTemplateId() const { return m_templateId; }
    // Runs the dialog modally; QDialog::Accepted when it was closed with OK.
    int DoModal();

    // The OK and Cancel paths of the dialog's buttons, Return and Escape.
    void accept() override;
    void reject() override;

protected:
    // Called once before the dialog is first shown.
    virtual void OnInitDialog() {}
    // Close with OK; a derived check stays open by not calling the base.
    virtual void OnOK() { EndDialog(QDialog::Accepted); }
    virtual void OnCancel() { EndDialog(QDialog::Rejected); }
    void EndDialog(int result) { done(result); }

    void showEvent(QShowEvent *event) override;

private:
    unsigned m_templateId;
    bool m_bInitialised = false;
};
