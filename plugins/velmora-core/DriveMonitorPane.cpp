/*
 * Shows name, model, version and connection state of the current drive in a dock pane. Two paths
 * lead to refresh(): the listener on the current drive, and OnEvent() for two kinds of host event.
 * refresh() keeps no copy of the drive and reads everything anew each time.
 */
#include "DriveMonitorPane.h"

#include "DriveContext.h"
#include "DriveData.h"

#include "host/ICommObject.h"
#include "pellux/IItem.h"

#include <QFormLayout>
#include <QLabel>

QString CDriveMonitorPane::RegistrationName()
{
    return QStringLiteral("Drive Monitor");
}

CDriveMonitorPane::CDriveMonitorPane(DriveContext &context, QWidget *parent)
    : QDockWidget(context.Text(IDS_VELMORA_MONITOR_TITLE), parent), m_context(context)
{
    // The frame saves and restores docking state by object name.
    setObjectName(QStringLiteral("VelmoraDriveMonitor"));
    auto *body = new QWidget(this);
    auto *layout = new QFormLayout(body);
    m_pDrive = addRow(layout, IDS_VELMORA_MONITOR_DRIVE, QStringLiteral("drive"));
    m_pModel = addRow(layout, IDS_VELMORA_MONITOR_MODEL, QStringLiteral("model"));
    m_pVersion = addRow(layout, IDS_VELMORA_MONITOR_VERSION, QStringLiteral("version"));
    m_pConnection = addRow(layout, IDS_VELMORA_MONITOR_CONNECTION, QStringLiteral("connection"));
    setWidget(body);
    // The callback captures this pane, so the destructor must remove it under the same key before
    // the pane is gone.
    m_context.currentDrive.AddListener(this, [this] { refresh(); });
    // Fills the rows at once rather than leaving them blank until the first notification.
    refresh();
}

CDriveMonitorPane::~CDriveMonitorPane()
{
    m_context.currentDrive.RemoveListener(this);
}

QLabel *CDriveMonitorPane::addRow(QFormLayout *layout, PluginStringId labelId, const QString &objectName)
{
    // The layout was constructed on the body widget, so parentWidget() gives the label its parent
    // from the start.
    auto *value = new QLabel(layout->parentWidget());
    value->setObjectName(objectName);
    layout->addRow(m_context.Text(labelId), value);
    return value;
}

void CDriveMonitorPane::OnEvent(IObserverEvent *event)
{
    const QString name = event->GetName();
    // Both the name and the class of the event must match. Its contents are not used, because
    // refresh() asks the drive itself.
    if ((name == QStringView(Events::kStatusBar) && dynamic_cast<CPairEvent *>(event))
        || (name == QStringView(Events::kConnectInfo) && dynamic_cast<CUnsignedEvent *>(event)))
        refresh();
}

void CDriveMonitorPane::refresh()
{
    const IItem *drive = m_context.currentDrive.Get();
    const auto *data = drive ? dynamic_cast<const CDriveData *>(drive->GetDriveData()) : nullptr;
    // No current drive, or one whose data is not a CDriveData, puts the same placeholder in all
    // four rows, so no value of an earlier drive stays visible.
    if (!data) {
        const QString none = m_context.Text(IDS_VELMORA_MONITOR_NONE);
        for (QLabel *label : {m_pDrive, m_pModel, m_pVersion, m_pConnection})
            label->setText(none);
        return;
    }
    m_pDrive->setText(drive->GetDisplayName());
    m_pModel->setText(data->GetModelName());
    m_pVersion->setText(data->GetVersionName());
    const bool online = data->GetComm()->GetState() == 1;
    m_pConnection->setText(m_context.Text(online ? IDS_VELMORA_STATE_ONLINE : IDS_VELMORA_STATE_OFFLINE));
}
