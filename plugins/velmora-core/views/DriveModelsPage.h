#pragma once

#include "host/IOptionPage.h"

#include <QWidget>

struct DriveContext;
class QComboBox;
class QFormLayout;
class QJsonObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The options page "Drive Models": every model of the catalogue with the
// folder it comes from; imports a parameter list or a device description
// into the user's folder, checks a model file, removes a user's model and
// opens the user's folder.
class CDriveModelsPage : public QWidget, public IOptionPage
{
    Q_OBJECT

public:
    CDriveModelsPage(const DriveContext &context, QWidget *parent);

    QWidget *GetWidget() override { return this; }
    bool OnApply() override { return true; }

private:
    void fill();
    void updateButtons();
    void import();
    // Says so when the user's folder holds the model and version already.
    bool isTaken(const QString &model, const QString &version) const;
    void check();
    void remove();
    void openFolder();
    // The user's folder, made when missing; empty after a message.
    QString userFolder();
    QString originText(int index) const;
    // The two numbers are the objects of device identification or the
    // model code's register and code, and hidden for the other ways.
    void showIdentityNumbers();
    // The model file's identity that the page names.
    QJsonObject identity() const;

    const DriveContext &m_context; // not owned: the factory's
    QTreeWidget *m_pList;
    QLineEdit *m_pModel;
    QLineEdit *m_pVersion;
    QComboBox *m_pIdentity;
    QSpinBox *m_pFirstNumber;
    QSpinBox *m_pSecondNumber;
    QLabel *m_pFirstLabel;
    QLabel *m_pSecondLabel;
    QFormLayout *m_pForm;
    QPushButton *m_pRemove;
};
