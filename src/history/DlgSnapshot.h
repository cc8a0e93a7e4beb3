#pragma once

#include "pellux/DialogBase.h"

class CINV_Project;
class IItem;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct Snapshot;

// Takes a snapshot (of: the whole project or a drive; name; note) or renames
// one (name only). A name that is empty or taken keeps the dialog open with
// the reason; OK with a good name has done the work.
class CDlgSnapshot : public CDialogBase
{
    Q_OBJECT

public:
    // Take: the drive proposed is preselected (null: the whole project).
    CDlgSnapshot(CINV_Project &project, const IItem *proposed, QWidget *parent = nullptr);
    // Rename the snapshot.
    CDlgSnapshot(CINV_Project &project, const Snapshot &renamed, QWidget *parent = nullptr);

    QComboBox *GetScope() const { return m_pScope; }
    QLineEdit *GetName() const { return m_pName; }
    QPlainTextEdit *GetNote() const { return m_pNote; }

protected:
    void OnOK() override;

private:
    CDlgSnapshot(unsigned templateId, CINV_Project &project, QWidget *parent);
    void take();
    void rename();

    CINV_Project &m_project;
    QComboBox *m_pScope;
    QLineEdit *m_pName;
    QPlainTextEdit *m_pNote;
    QString m_strOldName; // renaming: the snapshot's name
    QString m_strDrive;   // renaming: the snapshot's drive
};
