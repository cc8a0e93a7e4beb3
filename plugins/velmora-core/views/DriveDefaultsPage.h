#pragma once

#include "host/IOptionPage.h"

#include <QWidget>

class QLabel;
class QLineEdit;
struct DriveContext;

// The option page "Drive defaults": the name that a drive added without a
// name gets (PluginOpt::kDrivePrefix). The option changes only when the
// sheet is closed with OK; an unusable name keeps the sheet open on this page.
// What a new drive link starts with is on the page "Drive link".
class CDriveDefaultsPage : public QWidget, public IOptionPage
{
    Q_OBJECT

public:
    CDriveDefaultsPage(const DriveContext &context, QWidget *parent);

    QWidget *GetWidget() override { return this; }
    bool OnApply() override;

private:
    void check();

    const DriveContext &m_context; // not owned: the factory's
    QLineEdit *m_pPrefix;
    QLabel *m_pMessage;
};
