#pragma once

#include "PluginStrings.h"

#include "host/IObserverEvent.h"

#include <QDockWidget>

class QFormLayout;
class QLabel;
struct DriveContext;

// The docking pane "Drive Monitor": the current drive's name, model, version
// and connection state. It follows the current drive and updates on the
// status-bar and connection events, which a rename or a connection raises.
class CDriveMonitorPane : public QDockWidget, public ISubjectEvent
{
    Q_OBJECT

public:
    // The name the pane is registered under with the host services.
    static QString RegistrationName();

    CDriveMonitorPane(DriveContext &context, QWidget *parent);
    ~CDriveMonitorPane() override;

    void OnEvent(IObserverEvent *event) override;

private:
    QLabel *addRow(QFormLayout *layout, PluginStringId labelId, const QString &objectName);
    void refresh();

    DriveContext &m_context; // not owned: the factory's
    QLabel *m_pDrive;
    QLabel *m_pModel;
    QLabel *m_pVersion;
    QLabel *m_pConnection;
};
