#pragma once

#include "pellux/DialogBase.h"

#include <QPageLayout>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;

// Paper, orientation and margins of the printer's page. Works for every
// printer, also the PDF printer that Qt's native page setup refuses.
class CDlgPageSetup : public CDialogBase
{
    Q_OBJECT

public:
    explicit CDlgPageSetup(const QPageLayout &layout, QWidget *parent = nullptr);

    // The page as chosen; the layout given until OK.
    QPageLayout layout() const { return m_layout; }

protected:
    void OnOK() override;

private:
    QWidget *makeForm();
    QWidget *makeButtons();

    QPageLayout m_layout;
    QComboBox *m_pPaper;
    QButtonGroup *m_pOrientation;
    QDoubleSpinBox *m_pMargin;
};
