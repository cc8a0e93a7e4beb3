#pragma once

#include "link/ConnectionSettings.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
struct DriveContext;

// The fields of a connection: transport, address and port or serial port
// and its framing, unit ID, time-out, retries and the pause between requests.
// The fields of the other transport are disabled. The serial port is one of
// the ports present or any device path typed; the baud rate one of the list
// or any other typed. A stored value shows as itself and is kept as it was
// unless its field is changed.
class CConnectionForm : public QWidget
{
public:
    CConnectionForm(const DriveContext &context, QWidget *parent);

    void Load(const ConnectionSettings &settings);
    // False, with the reason shown, while the address, the baud rate or the
    // serial port of the chosen transport is not usable.
    bool IsValid() const;
    // Why the fields are not usable; empty while they are.
    QString Problem() const;
    ConnectionSettings Settings() const;
    // Leaves out the unit, the baud rate, the retries and the pause: a scan
    // asks many units at many rates, once each.
    void HideScannedFields();

private:
    QSpinBox *spin(const QString &name, int minimum, int maximum);
    QComboBox *editableCombo(const QString &name);
    std::optional<int> baudRate() const;
    QString serialPortName() const;
    void check();

    const DriveContext &m_context; // not owned: the factory's
    ConnectionSettings m_loaded;   // what fields that were left alone keep
    QComboBox *m_pTransport;
    QLineEdit *m_pHost;
    QSpinBox *m_pPort;
    QSpinBox *m_pUnit;
    QComboBox *m_pSerialPort;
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
