#pragma once

#include "model/PluginStrings.h"

#include "host/IObserverEvent.h"

#include <QDockWidget>
#include <QElapsedTimer>

class CDriveLink;
class CMonitorPlot;
class QFormLayout;
class QLabel;
class QPushButton;
class QTimer;
struct DriveContext;

// The docking pane "Drive Monitor": the current drive's name, model, version
// and connection state. It shows the shell's current drive and updates on
// the status-bar and connection events, which a change of the current drive,
// a rename or a connection raises.
// While the drive is online it polls speed, current and DC bus voltage at
// the interval of the option page and plots speed and current.
class CDriveMonitorPane : public QDockWidget, public ISubjectEvent
{
    Q_OBJECT

public:
    // The name the pane is registered under with the host services.
    static QString RegistrationName();
    // The bounds of the polling interval (PluginOpt::kMonitorIntervalMs).
    static constexpr int kMinIntervalMs = 50;
    static constexpr int kMaxIntervalMs = 5000;

    CDriveMonitorPane(DriveContext &context, QWidget *parent);

    void OnEvent(IObserverEvent *event) override;

private:
    QLabel *addRow(QFormLayout *layout, PluginStringId labelId, const QString &objectName);
    void refresh();
    // The current drive's link while it is online, else null.
    CDriveLink *onlineLink() const;
    void poll();
    void show(const QList<quint16> &values);
    void clearValues();
    void describePlot();
    QPushButton *addButton(QLayout *layout, PluginStringId textId, const QString &objectName);
    // Asks for a file name and writes bytes through the host's file writing.
    void save(PluginStringId filterId, const QString &suffix, const QByteArray &bytes);
    void saveCsv();
    void savePng();

    DriveContext &m_context; // not owned: the factory's
    QLabel *m_pDrive;
    QLabel *m_pModel;
    QLabel *m_pVersion;
    QLabel *m_pConnection;
    QLabel *m_pSpeed;
    QLabel *m_pCurrent;
    QLabel *m_pBusVoltage;
    CMonitorPlot *m_pPlot;
    QTimer *m_pPoll;
    QElapsedTimer m_clock;                 // the time axis: since the first sample of this connection
    const CDriveLink *m_pPolled = nullptr; // not owned: the link of the answer awaited
};
