#pragma once

#include "explorer/INV_TreeManipulator.h"
#include "pellux/DialogBase.h"
#include "pellux/ObjectProperty.h"

#include <QList>
#include <QString>

class CReportGridCtrl;
class QLabel;
class QLineEdit;

// Lets the user choose what to add below the current item, from the objects
// that the object handlers offer there, grouped by category, and name it.
// OK, or a double click on an object row, closes it with that row chosen;
// with no object row selected OK keeps it open.
class CDlgAddObject : public CDialogBase
{
    Q_OBJECT

public:
    explicit CDlgAddObject(QWidget *parent = nullptr);

    // Read after OK.
    QString GetChosenHandler() const { return m_strHandler; }
    QString GetChosenObject() const { return m_strObject; }
    QString GetChosenCategory() const { return m_strCategory; }
    QString GetNewName() const { return m_strName; }

    // Filled by the caller before the dialog runs, in the handlers' order.
    QList<CObjectProperty> m_lstObjects;
    // The name the field starts with; string 1536 unless the caller gives one.
    void SetProposedName(const QString &name) { m_strName = name; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void fillGrid();

    QString m_strName;
    QString m_strHandler;
    QString m_strObject;
    QString m_strCategory;
    CReportGridCtrl *m_pGrid; // owned through the dialog's children
    QLineEdit *m_editName;
    QLabel *m_pListLabel; // names the grid once it is made
};

// The tree manipulator's add-object hook: runs the dialog over the parent
// window (not owned; it must outlive the hook).
CINV_TreeManipulator::AddObjectDialog AddObjectDialogFor(QWidget *parent);
