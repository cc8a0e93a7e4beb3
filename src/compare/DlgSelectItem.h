#pragma once

#include "pellux/DialogBase.h"

#include <QStringList>

class QListWidget;

// Offers a list of texts and gives back the one the user picked.
class CDlgSelectItem : public CDialogBase
{
    Q_OBJECT

public:
    explicit CDlgSelectItem(QWidget *parent = nullptr);

    // After OK.
    QString GetSelectedText() const { return m_strSelected; }
    QListWidget *GetList() const { return m_wndList; }

    QString m_strInitial;   // preselects the first entry that begins with it, ignoring case
    QStringList m_lstItems; // the texts offered, in order

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    QString m_strSelected;
    QListWidget *m_wndList;
};
