#pragma once

#include "host/IOptionPage.h"

#include <QWidget>

class CConnectionForm;
class QSpinBox;
struct DriveContext;

// The option page "Drive link": the connection that drives without settings
// of their own use, the polling interval of the drive monitor and how many
// drives on Modbus TCP the work on a whole line reaches at once. The
// options change only when the sheet is closed with OK; an unusable address
// keeps the sheet open on this page.
class CDriveLinkPage : public QWidget, public IOptionPage
{
public:
    CDriveLinkPage(const DriveContext &context, QWidget *parent);

    QWidget *GetWidget() override { return this; }
    bool OnApply() override;

private:
    const DriveContext &m_context; // not owned: the factory's
    CConnectionForm *m_pForm;
    QSpinBox *m_pInterval;
    QSpinBox *m_pTcpAtOnce;
};
