#pragma once

#include "link/ConnectionSettings.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
struct DriveContext;

// The fields of a connection: transport, address and port or serial port
// and its framing, unit ID, time-out, retries and the pause between requests. The fields of the other
// transport are disabled.
class CConnectionForm : public QWidget
{
public:
    CConnectionForm(const DriveContext &context, QWidget *parent);

    void Load(const ConnectionSettings &settings);
    // False, with the reason shown, while the address is not usable.
    bool IsValid() const;
    // Why the fields are not usable; empty while they are.
    QString Problem() const;
    ConnectionSettings Settings() const;
    // Leaves out the unit, the baud rate, the retries and the pause: a scan
    // asks many units at many rates, once each.
    void HideScannedFields();

private:
    QSpinBox *spin(const QString &name, int minimum, int maximum);
    void check();

    const DriveContext &m_context; // not owned: the factory's
    QComboBox *m_pTransport;
    QLineEdit *m_pHost;
    QSpinBox *m_pPort;
    QSpinBox *m_pUnit;
    QSpinBox *m_pSerialPort;
    QComboBox *m_pBaud;
    QComboBox *m_pParity;
    QSpinBox *m_pDataBits;
    QSpinBox *m_pStopBits;
    QSpinBox *m_pTimeout;
    QSpinBox *m_pRetries;
    QSpinBox *m_pPause;
    QLabel *m_pMessage;
    QFormLayout *m_pLayout;
};
