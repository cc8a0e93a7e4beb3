/*
 * Loads the default connection, the monitor's polling interval and the number of TCP drives at
 * once from CAppOptions into widgets, and writes them back in OnApply(). The form is asked for a
 * problem first, so a refused address leaves the two numbers unstored as well. The spin boxes hold
 * their numbers within range by themselves, so OnApply() does not test them.
 */
#include "views/DriveLinkPage.h"

#include "items/DriveContext.h"
#include "link/LineRun.h"
#include "views/ConnectionForm.h"
#include "views/DriveMonitorPane.h"

#include "model/PluginOptionKeys.h"

#include "pellux/AppOptions.h"

#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CDriveLinkPage::CDriveLinkPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_pForm(new CConnectionForm(context, this)),
      m_pInterval(new QSpinBox(this)),
      m_pTcpAtOnce(new QSpinBox(this))
{
    setObjectName(QStringLiteral("VelmoraDriveLink"));
    setWindowTitle(context.Text(IDS_VELMORA_LINK_PAGE_TITLE));
    const CAppOptions &options = CAppOptions::GetInstance();
    m_pForm->Load(ConnectionSettings::Defaults(options));
    m_pInterval->setObjectName(QStringLiteral("interval"));
    m_pInterval->setRange(CDriveMonitorPane::kMinIntervalMs, CDriveMonitorPane::kMaxIntervalMs);
    // The range is set before the value, because a spin box forces a value into the range in
    // force: under Qt's default of 0 to 99, a larger interval would be cut to 99.
    m_pInterval->setValue(int(options.Get(PluginOpt::kMonitorIntervalMs)));
    m_pTcpAtOnce->setObjectName(QStringLiteral("tcpAtOnce"));
    m_pTcpAtOnce->setRange(1, CLineRun::kMaxParallel);
    m_pTcpAtOnce->setValue(CLineRun::ParallelSetting(options));
    auto *monitor = new QFormLayout;
    monitor->addRow(context.Text(IDS_VELMORA_LINK_POLL), m_pInterval);
    monitor->addRow(context.Text(IDS_VELMORA_LINE_TCP_AT_ONCE), m_pTcpAtOnce);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pForm);
    layout->addLayout(monitor);
    layout->addStretch();
}

// An unusable address is not stored.
bool CDriveLinkPage::OnApply()
{
    if (const QString problem = m_pForm->Problem(); !problem.isEmpty()) {
        m_context.ShowMessage(problem, IPromptService::Warning);
        return false;
    }
    CAppOptions &options = CAppOptions::GetInstance();
    ConnectionSettings::StoreDefaults(options, m_pForm->Settings());
    options.Set(PluginOpt::kMonitorIntervalMs, quint32(m_pInterval->value()));
    options.Set(PluginOpt::kLineParallel, quint32(m_pTcpAtOnce->value()));
    return true;
}
