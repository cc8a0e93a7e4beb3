#pragma once

#include "host/IOptionPage.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;
struct DriveContext;

// The option page "Drive defaults": the name that a drive added without a
// name gets (option "Velmora.DrivePrefix") and what a new drive link starts
// with (ConnectionDefaults). The options change only when the sheet is closed
// with OK; an unusable name or host keeps the sheet open on this page.
class CDriveDefaultsPage : public QWidget, public IOptionPage
{
    Q_OBJECT

public:
    CDriveDefaultsPage(const DriveContext &context, QWidget *parent);

    QWidget *GetWidget() override { return this; }
    bool OnApply() override;

private:
    QWidget *makeConnectionGroup();
    void check();
    bool refuse(const QString &message, QLineEdit *field);

    const DriveContext &m_context; // not owned: the factory's
    QLineEdit *m_pPrefix;
    QLineEdit *m_pHost;
    QSpinBox *m_pPort;
    QSpinBox *m_pUnitId;
    QSpinBox *m_pTimeout;
    QLabel *m_pMessage;
};
