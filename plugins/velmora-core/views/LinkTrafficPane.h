#pragma once

#include <QDockWidget>

class CLinkTrafficLog;
class QLabel;
struct DriveContext;

// The docking pane "Link traffic": every request and reply of the drive
// links, with the counters, a filter, Clear and "Save as text".
class CLinkTrafficPane : public QDockWidget
{
    Q_OBJECT

public:
    // The name the pane is registered under with the host services.
    static QString RegistrationName();

    CLinkTrafficPane(DriveContext &context, CLinkTrafficLog &log, QWidget *parent);

private:
    void saveAsText();

    DriveContext &m_context; // not owned: the factory's
    CLinkTrafficLog &m_log;  // not owned: the factory's
    QLabel *m_pCounters;
};
