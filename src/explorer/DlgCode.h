#pragma once

#include "pellux/DialogBase.h"

class CAppImpl;
class CINV_Project;
class QLineEdit;

// The hidden maker access dialog: the right code switches the program into
// maker mode, in which the drives show their maker group.
class CDlgCode : public CDialogBase
{
    Q_OBJECT

public:
    CDlgCode(CAppImpl &services, CINV_Project &project, QWidget *parent = nullptr);

    // Compares the code's SHA-256 digest with the one the profile holds
    // (section "Maker", value "AccessCodeDigest"), in constant time; the code
    // itself is kept nowhere.
    static bool IsAccessCode(const QString &code);

protected:
    // A matching code sets maker mode, shows the maker group and says so;
    // any other code closes silently.
    void OnOK() override;

private:
    CAppImpl &m_services;
    CINV_Project &m_project;
    QLineEdit *m_pCode;
};
