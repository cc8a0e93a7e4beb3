/*
 * Shows the default connection settings and the monitor's polling interval, and stores both when
 * the surrounding dialog is accepted. The constructor loads the fields from the options;
 * showEvent() finds the dialog and connects its acceptance to apply(), which writes the values
 * back.
 */
#include "DriveLinkPage.h"

#include "ConnectionForm.h"
#include "DriveContext.h"
#include "DriveMonitorPane.h"

#include "pellux/AppOptions.h"

#include <QDialog>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CDriveLinkPage::CDriveLinkPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent), m_pForm(new CConnectionForm(context, this)), m_pInterval(new QSpinBox(this))
{
    setObjectName(QStringLiteral("VelmoraDriveLink"));
    setWindowTitle(context.Text(IDS_VELMORA_LINK_PAGE_TITLE));
    const CAppOptions &options = CAppOptions::GetInstance();
    m_pForm->Load(ConnectionSettings::Defaults(options));
    m_pInterval->setObjectName(QStringLiteral("interval"));
    // The range has to be set before the value: a new spin box ends at 99 and would clamp a larger
    // interval.
    m_pInterval->setRange(CDriveMonitorPane::kMinIntervalMs, CDriveMonitorPane::kMaxIntervalMs);
    m_pInterval->setValue(
        int(options.GetOpt(CDriveMonitorPane::IntervalKey(), CDriveMonitorPane::kDefaultIntervalMs)));
    auto *monitor = new QFormLayout;
    monitor->addRow(context.Text(IDS_VELMORA_LINK_POLL), m_pInterval);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pForm);
    layout->addLayout(monitor);
    layout->addStretch();
}

void CDriveLinkPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *dialog = qobject_cast<QDialog *>(window());
    // A page can be shown many times in the same dialog. Remembering the dialog keeps the
    // connection single; otherwise one acceptance would run apply() once per showing.
    if (dialog && dialog != m_pDialog) {
        m_pDialog = dialog;
        connect(dialog, &QDialog::accepted, this, &CDriveLinkPage::apply);
    }
}

// An unusable address is not stored; the form says why.
void CDriveLinkPage::apply()
{
    // Leaving here skips the interval too, so either both parts of the page are stored or neither
    // is.
    if (!m_pForm->IsValid())
        return;
    CAppOptions &options = CAppOptions::GetInstance();
    ConnectionSettings::StoreDefaults(options, m_pForm->Settings());
    options.SetOpt(CDriveMonitorPane::IntervalKey(), quint32(m_pInterval->value()));
}
