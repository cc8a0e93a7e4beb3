#pragma once

#include <QPointer>
#include <QWidget>

class CConnectionForm;
class QDialog;
class QSpinBox;
struct DriveContext;

// The option page "Drive link": the connection that drives without settings
// of their own use, and the polling interval of the drive monitor. Like the
// other pages it applies only when its dialog is accepted.
class CDriveLinkPage : public QWidget
{
public:
    CDriveLinkPage(const DriveContext &context, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void apply();

    CConnectionForm *m_pForm;
    QSpinBox *m_pInterval;
    QPointer<QDialog> m_pDialog; // the dialog whose acceptance applies the page
};
