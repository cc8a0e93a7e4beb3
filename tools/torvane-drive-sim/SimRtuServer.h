#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

class CSimBus;

// Modbus RTU framing in front of simulated drives, on a serial device (a
// real port, or one end of a pseudo-terminal pair). A frame ends where its
// function says or, for functions of no known length, at the line's silence;
// a frame whose CRC is wrong is dropped with all that follows until silence,
// as a drive on a bus does.
class CSimRtuServer : public QObject
{
    Q_OBJECT
public:
    struct Line
    {
        QString device;
        int baud = 19200;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::Parity parity = QSerialPort::EvenParity;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };

    CSimRtuServer(CSimBus &bus, const Line &line);

    bool Open();
    QString ErrorText() const { return m_port.errorString(); }

private:
    void receive();
    void takeFrames();
    void lineSilent();
    void answer(const QByteArray &frame);

    CSimBus &m_bus;
    QSerialPort m_port;
    QTimer m_silence; // three and a half characters without a byte
    QByteArray m_buffer;
    bool m_bDiscarding = false;
};
