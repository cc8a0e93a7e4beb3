/*
 * Polls the monitor registers of the current drive and shows them as texts and curves. Observer
 * events lead to refresh(), which starts the timer while the drive is online and otherwise stops
 * it and clears the measured values. Each tick runs poll(), which sends at most one read and
 * passes its reply to show(). m_pPolled links these steps: it holds the link whose reply is
 * awaited, keeps that link from being asked twice and lets a late reply be recognised. The curve's
 * time comes from m_clock, which begins anew after each clear.
 */
#include "views/DriveMonitorPane.h"

#include "items/CommObject.h"
#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "link/DriveLink.h"
#include "model/PluginOptionKeys.h"
#include "model/RegisterMap.h"
#include "views/MonitorPlot.h"

#include "host/ICommObject.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

#include <QBuffer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// Register units: speed in 0.01 Hz, current in 0.1 A, voltage in 0.1 V.
QString formatted(quint16 value, int decimals, const char *unit)
{
    // For example, 4975 with two decimals gives "49.75 Hz", and 123 with one decimal gives "12.3
    // A".
    return QString::number(value / std::pow(10.0, decimals), 'f', decimals) + u' ' + QLatin1String(unit);
}
// The register values of speed and current in hertz and ampere.
constexpr double kSpeedScale = 0.01;
// Both scales must agree with the decimals that show() passes to formatted(), or the curve and the
// text would differ: 4975 * 0.01 is the same 49.75 that two decimals give.
constexpr double kCurrentScale = 0.1;
} // namespace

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
    m_pSpeed = addRow(layout, IDS_VELMORA_MONITOR_SPEED, QStringLiteral("speed"));
    m_pCurrent = addRow(layout, IDS_VELMORA_MONITOR_CURRENT, QStringLiteral("current"));
    m_pBusVoltage = addRow(layout, IDS_VELMORA_MONITOR_BUS_VOLTAGE, QStringLiteral("busVoltage"));
    // The value axes reach at least 50 Hz and 10 A.
    m_pPlot =
        new CMonitorPlot({PlotSeries{m_context.Text(IDS_VELMORA_MONITOR_SPEED_LEGEND), QStringLiteral("Hz"), 2, 50.0},
                          PlotSeries{m_context.Text(IDS_VELMORA_MONITOR_CURRENT_LEGEND), QStringLiteral("A"), 1, 10.0}},
                         m_context.Text(IDS_VELMORA_MONITOR_TIME), body);
    m_pPlot->setObjectName(QStringLiteral("plot"));
    m_pPlot->setAccessibleName(m_context.Text(IDS_VELMORA_MONITOR_PLOT));
    layout->addRow(m_pPlot);
    auto *buttons = new QHBoxLayout;
    // Added to the form before it has buttons, because addButton() takes their parent from the
    // layout, which has a parent widget only once it is part of the form.
    layout->addRow(buttons);
    QPushButton *pause = addButton(buttons, IDS_VELMORA_MONITOR_PAUSE, QStringLiteral("pause"));
    pause->setCheckable(true);
    // Pausing reaches only the plot; the timer goes on and the value labels keep changing.
    connect(pause, &QPushButton::toggled, this, [this](bool paused) { m_pPlot->SetPaused(paused); });
    connect(addButton(buttons, IDS_VELMORA_MONITOR_SAVE_CSV, QStringLiteral("saveCsv")), &QPushButton::clicked, this,
            &CDriveMonitorPane::saveCsv);
    connect(addButton(buttons, IDS_VELMORA_MONITOR_SAVE_PNG, QStringLiteral("savePng")), &QPushButton::clicked, this,
            &CDriveMonitorPane::savePng);
    buttons->addStretch();
    m_pPoll = new QTimer(this);
    connect(m_pPoll, &QTimer::timeout, this, &CDriveMonitorPane::poll);
    setWidget(body);
    // Comes last because it uses the timer, the labels and the plot. If a drive is online already,
    // polling starts here without waiting for an event.
    refresh();
}

QLabel *CDriveMonitorPane::addRow(QFormLayout *layout, PluginStringId labelId, const QString &objectName)
{
    auto *value = new QLabel(layout->parentWidget());
    value->setObjectName(objectName);
    layout->addRow(m_context.Text(labelId), value);
    return value;
}

QPushButton *CDriveMonitorPane::addButton(QLayout *layout, PluginStringId textId, const QString &objectName)
{
    auto *button = new QPushButton(m_context.Text(textId), layout->parentWidget());
    button->setObjectName(objectName);
    button->setAccessibleName(button->text());
    layout->addWidget(button);
    return button;
}

void CDriveMonitorPane::OnEvent(IObserverEvent *event)
{
    const QString name = event->GetName();
    // The name alone is not enough: the event must also have the type that goes with it, otherwise
    // it is ignored.
    if ((name == QStringView(Events::kStatusBar) && dynamic_cast<CPairEvent *>(event))
        || (name == QStringView(Events::kConnectInfo) && dynamic_cast<CUnsignedEvent *>(event)))
        refresh();
}

void CDriveMonitorPane::refresh()
{
    const IItem *drive = m_context.CurrentDrive();
    const auto *data = drive ? dynamic_cast<const CDriveData *>(drive->GetDriveData()) : nullptr;
    if (!onlineLink()) {
        m_pPoll->stop();
        clearValues();
    } else if (!m_pPoll->isActive()) {
        // A running timer is left alone, so frequent events do not keep putting off the next poll.
        // A changed interval option therefore counts only from the next start, and the clamp
        // catches a stored value outside the limits.
        const int interval = int(CAppOptions::GetInstance().Get(PluginOpt::kMonitorIntervalMs));
        m_pPoll->start(std::clamp(interval, kMinIntervalMs, kMaxIntervalMs));
    }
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

// Gives the link only while the state is 1, which refresh() shows as online. No current drive,
// data of another type or another state all give null, so callers have one test to make.
CDriveLink *CDriveMonitorPane::onlineLink() const
{
    const IItem *drive = m_context.CurrentDrive();
    const auto *data = drive ? dynamic_cast<const CDriveData *>(drive->GetDriveData()) : nullptr;
    return data && data->GetComm()->GetState() == 1 ? data->GetCommObject().GetLink() : nullptr;
}

// One question at a time, and none while a read or write waits on the link.
void CDriveMonitorPane::poll()
{
    CDriveLink *link = onlineLink();
    // Catches a drive that went away without an event: refresh() finds no link either, stops the
    // timer and clears the values.
    if (!link) {
        refresh();
        return;
    }
    // The awaited link is compared with this one, not just tested for null, so after a change of
    // drive the new link can be asked although the old one has not replied.
    if (link == m_pPolled || link->IsWaiting())
        return;
    QPointer<CDriveMonitorPane> self(this);
    const bool sent = link->ReadInputLater(0, DriveRegisters::MonitorCount, [self, link](auto values) {
        // The pane may be gone when the reply comes, so self is tested before any member is used.
        // A reply from a link no longer awaited is dropped, which keeps one drive's values out of
        // another's curve.
        if (!self || self->m_pPolled != link)
            return;
        // Reset even when the read brought no values, or this link would not be asked again.
        self->m_pPolled = nullptr;
        if (values)
            self->show(*values);
    });
    // Remembered only if the question was sent; otherwise no reply would come to release the link,
    // and polling would stall.
    m_pPolled = sent ? link : nullptr;
}

void CDriveMonitorPane::show(const QList<quint16> &values)
{
    // The register names serve as indexes into the list because poll() reads from address 0; the
    // list must reach as far as the highest of the three.
    m_pSpeed->setText(formatted(values[DriveRegisters::Speed], 2, "Hz"));
    m_pCurrent->setText(formatted(values[DriveRegisters::Current], 1, "A"));
    m_pBusVoltage->setText(formatted(values[DriveRegisters::BusVoltage], 1, "V"));
    // The first sample after a clear starts the clock, so a new curve begins near 0 s; 1500 ms
    // elapsed becomes 1.5 s.
    if (!m_clock.isValid())
        m_clock.start();
    m_pPlot->AddSample(m_clock.elapsed() / 1000.0,
                       {values[DriveRegisters::Speed] * kSpeedScale, values[DriveRegisters::Current] * kCurrentScale});
    // Has to follow the labels and the sample, as describePlot() reads both.
    describePlot();
}

// A screen reader cannot see the curves: the plot's description says the last values.
void CDriveMonitorPane::describePlot()
{
    const QString last = m_pPlot->SampleCount() == 0
                             ? m_context.Text(IDS_VELMORA_MONITOR_NONE)
                             : m_context.Text(IDS_VELMORA_MONITOR_SPEED) + u' ' + m_pSpeed->text()
                                   + QStringLiteral(", ") + m_context.Text(IDS_VELMORA_MONITOR_CURRENT) + u' '
                                   + m_pCurrent->text();
    m_pPlot->setAccessibleDescription(last);
}

void CDriveMonitorPane::clearValues()
{
    // With no link awaited, a reply that comes in before the next question is dropped and does not
    // refill the cleared labels.
    m_pPolled = nullptr;
    for (QLabel *label : {m_pSpeed, m_pCurrent, m_pBusVoltage})
        label->setText(m_context.Text(IDS_VELMORA_MONITOR_NONE));
    m_pPlot->Clear();
    m_clock.invalidate();
    describePlot();
}

void CDriveMonitorPane::saveCsv()
{
    save(IDS_VELMORA_MONITOR_CSV_FILTER, QStringLiteral("csv"), m_pPlot->CsvText().toUtf8());
}

void CDriveMonitorPane::savePng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is taken before the file dialog opens, so it shows the plot as it was at the
    // click.
    m_pPlot->grab().save(&buffer, "PNG");
    save(IDS_VELMORA_MONITOR_PNG_FILTER, QStringLiteral("png"), bytes);
}

void CDriveMonitorPane::save(PluginStringId filterId, const QString &suffix, const QByteArray &bytes)
{
    if (!m_context.pAppImpl)
        return;
    const QString path =
        m_context.pAppImpl->GetPromptService().saveFileName(m_context.Text(IDS_VELMORA_MONITOR_TITLE), QString(),
                                                            m_context.Text(filterId) + QStringLiteral("|*.") + suffix,
                                                            suffix);
    QString error;
    // An empty path means that no file was chosen; the test comes first, so nothing is written and
    // no message appears.
    if (!path.isEmpty() && m_context.pAppImpl->WriteFile(path, bytes, error) != IAppImpl::FileWrite::written)
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_MONITOR_SAVE_FAILED).arg(path, error),
                              IPromptService::Critical);
}
