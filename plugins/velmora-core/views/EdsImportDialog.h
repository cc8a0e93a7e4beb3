#pragma once

#include <QDialog>

struct DriveContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks, for a device description to import, the new model's name and
// version and the rule that maps its objects to registers: a first register
// and a step, or a register table, and how objects make groups.
class CEdsImportDialog : public QDialog
{
    Q_OBJECT

public:
    CEdsImportDialog(const DriveContext &context, const QString &model, const QString &version, QWidget *parent);

    QString GetModel() const;
    QString GetVersion() const;
    // In the form the command line takes (EdsMapRule).
    QString GetRule() const;

private:
    void updateControls();
    void browse();

    const DriveContext &m_context; // not owned: the factory's
    QLineEdit *m_pModel;
    QLineEdit *m_pVersion;
    QSpinBox *m_pStart;
    QSpinBox *m_pStep;
    QLineEdit *m_pTable;
    QComboBox *m_pGroups;
    QCheckBox *m_pCommunication;
    QPushButton *m_pOk = nullptr;
};
