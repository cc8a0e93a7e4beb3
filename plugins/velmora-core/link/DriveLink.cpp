#include "link/DriveLink.h"

#include <QEventLoop>
#include <QModbusRtuSerialClient>
#include <QModbusTcpClient>
#include <QSerialPort>
#include <QTimer>
#include <QVariant>

namespace {
std::unique_ptr<QModbusClient> makeClient(const ConnectionSettings &settings)
{
    if (settings.transport == ConnectionSettings::Rtu) {
        auto client = std::make_unique<QModbusRtuSerialClient>();
        client->setConnectionParameter(QModbusDevice::SerialPortNameParameter, settings.SerialPortName());
        client->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, settings.baudRate);
        client->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, QSerialPort::Data8);
        static constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                            QSerialPort::OddParity};
        client->setConnectionParameter(QModbusDevice::SerialParityParameter, kParities[settings.parity]);
        client->setConnectionParameter(QModbusDevice::SerialStopBitsParameter,
                                       settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        return client;
    }
    auto client = std::make_unique<QModbusTcpClient>();
    client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, settings.HostText());
    client->setConnectionParameter(QModbusDevice::NetworkPortParameter, settings.port);
    return client;
}

CDriveLink::Fault faultOf(QModbusDevice::Error error)
{
    switch (error) {
    case QModbusDevice::TimeoutError:
        return CDriveLink::Fault::TimeOut;
    case QModbusDevice::ProtocolError:
        return CDriveLink::Fault::Exception;
    case QModbusDevice::ConnectionError:
        return CDriveLink::Fault::Refused;
    default:
        return CDriveLink::Fault::Protocol;
    }
}
} // namespace

CDriveLink::CDriveLink(const ConnectionSettings &settings) : m_settings(settings), m_pClient(makeClient(settings))
{
    m_pClient->setTimeout(settings.timeoutMs);
    m_pClient->setNumberOfRetries(settings.retries);
    QObject::connect(m_pClient.get(), &QModbusDevice::stateChanged, m_pClient.get(),
                     [this](QModbusDevice::State state) {
                         if (state == QModbusDevice::UnconnectedState && m_lost)
                             m_lost();
                     });
}

CDriveLink::~CDriveLink()
{
    Cancel();
    Close();
}

bool CDriveLink::fail(Fault fault, const QString &error)
{
    m_fault = fault;
    m_strError = error;
    return false;
}

bool CDriveLink::Open()
{
    m_fault = Fault::None;
    if (IsOpen())
        return true;
    if (!m_settings.IsUsable())
        return fail(Fault::Protocol, QStringLiteral("the connection settings are out of range"));
    QEventLoop loop;
    m_pWait = &loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_pClient.get(), &QModbusDevice::stateChanged, &loop, [&loop](QModbusDevice::State state) {
        if (state == QModbusDevice::ConnectedState || state == QModbusDevice::UnconnectedState)
            loop.quit();
    });
    if (!m_pClient->connectDevice())
        return fail(Fault::Refused, m_pClient->errorString());
    guard.start(m_settings.timeoutMs * (m_settings.retries + 1));
    if (m_pClient->state() == QModbusDevice::ConnectingState)
        loop.exec();
    QObject::disconnect(m_pClient.get(), &QModbusDevice::stateChanged, &loop, nullptr);
    if (IsOpen())
        return true;
    const bool cancelled = m_fault == Fault::Cancelled;
    const QString error = m_pClient->errorString();
    Close();
    if (cancelled)
        return fail(Fault::Cancelled, QStringLiteral("cancelled"));
    if (!guard.isActive())
        return fail(Fault::TimeOut, QStringLiteral("no answer from %1").arg(m_settings.HostText()));
    return fail(Fault::Refused, error);
}

void CDriveLink::Close()
{
    m_lost = nullptr;
    if (m_pClient->state() != QModbusDevice::UnconnectedState)
        m_pClient->disconnectDevice();
}

bool CDriveLink::IsOpen() const
{
    return m_pClient->state() == QModbusDevice::ConnectedState;
}

void CDriveLink::Cancel()
{
    if (m_pWait) {
        m_fault = Fault::Cancelled;
        m_pWait->quit();
    }
}

std::optional<QList<quint16>> CDriveLink::ReadHolding(int first, int count)
{
    return read(QModbusDataUnit::HoldingRegisters, first, count);
}

std::optional<QList<quint16>> CDriveLink::ReadInput(int first, int count)
{
    return read(QModbusDataUnit::InputRegisters, first, count);
}

std::optional<QList<quint16>> CDriveLink::read(int kind, int first, int count)
{
    m_fault = Fault::None;
    if (!IsOpen()) {
        fail(Fault::Refused, QStringLiteral("not connected"));
        return std::nullopt;
    }
    QModbusReply *reply = m_pClient->sendReadRequest(QModbusDataUnit(QModbusDataUnit::RegisterType(kind), first,
                                                                     quint16(count)),
                                                     m_settings.unitId);
    if (!finish(reply))
        return std::nullopt;
    const QModbusDataUnit unit = reply->result();
    reply->deleteLater();
    if (int(unit.valueCount()) != count) {
        fail(Fault::Protocol,
             QStringLiteral("the drive answered %1 registers for %2").arg(unit.valueCount()).arg(count));
        return std::nullopt;
    }
    return unit.values();
}

bool CDriveLink::ReadInputLater(int first, int count, std::function<void(std::optional<QList<quint16>>)> done)
{
    if (!IsOpen())
        return false;
    QModbusReply *reply = m_pClient->sendReadRequest(QModbusDataUnit(QModbusDataUnit::InputRegisters, first,
                                                                     quint16(count)),
                                                     m_settings.unitId);
    if (!reply)
        return false;
    const auto deliver = [reply, count, done = std::move(done)] {
        const QModbusDataUnit unit = reply->result();
        const bool good = reply->error() == QModbusDevice::NoError && int(unit.valueCount()) == count;
        reply->deleteLater();
        done(good ? std::optional<QList<quint16>>(unit.values()) : std::nullopt);
    };
    if (reply->isFinished())
        QMetaObject::invokeMethod(reply, deliver, Qt::QueuedConnection);
    else
        QObject::connect(reply, &QModbusReply::finished, reply, deliver);
    return true;
}

bool CDriveLink::WriteHolding(int first, const QList<quint16> &words)
{
    m_fault = Fault::None;
    if (!IsOpen())
        return fail(Fault::Refused, QStringLiteral("not connected"));
    QModbusReply *reply = m_pClient->sendWriteRequest(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, first, words),
                                                      m_settings.unitId);
    if (!finish(reply))
        return false;
    reply->deleteLater();
    return true;
}

// Waits for the reply and tells whether it carries an answer; a reply that
// failed is released here.
bool CDriveLink::finish(QModbusReply *reply)
{
    if (!reply)
        return fail(Fault::Refused, m_pClient->errorString());
    if (!waitFor(reply)) {
        reply->deleteLater();
        return fail(Fault::Cancelled, QStringLiteral("cancelled"));
    }
    if (reply->error() != QModbusDevice::NoError) {
        const Fault fault = faultOf(reply->error());
        const QString error = reply->errorString();
        reply->deleteLater();
        return fail(fault, error);
    }
    return true;
}

bool CDriveLink::waitFor(QModbusReply *reply)
{
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    m_pWait = &loop;
    QObject::connect(reply, &QModbusReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->isFinished() && m_fault != Fault::Cancelled;
}
