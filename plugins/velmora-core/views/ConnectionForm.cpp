#include "views/ConnectionForm.h"

#include "items/DriveContext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};

} // namespace

CConnectionForm::CConnectionForm(const DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_pTransport(new QComboBox(this)),
      m_pHost(new QLineEdit(this)),
      m_pPort(spin(QStringLiteral("port"), 1, 65535)),
      m_pUnit(spin(QStringLiteral("unit"), 0, 247)),
      m_pSerialPort(spin(QStringLiteral("serialPort"), 0, 255)),
      m_pBaud(new QComboBox(this)),
      m_pParity(new QComboBox(this)),
      m_pDataBits(spin(QStringLiteral("dataBits"), 7, 8)),
      m_pStopBits(spin(QStringLiteral("stopBits"), 1, 2)),
      m_pTimeout(spin(QStringLiteral("timeout"), 50, 60000)),
      m_pRetries(spin(QStringLiteral("retries"), 0, 10)),
      m_pPause(spin(QStringLiteral("pause"), 0, ConnectionSettings::kMaxPauseMs)),
      m_pMessage(new QLabel(this)),
      m_pLayout(new QFormLayout(this))
{
    m_pTransport->setObjectName(QStringLiteral("transport"));
    m_pTransport->addItem(context.Text(IDS_VELMORA_LINK_TCP), ConnectionSettings::Tcp);
    m_pTransport->addItem(context.Text(IDS_VELMORA_LINK_RTU), ConnectionSettings::Rtu);
    m_pHost->setObjectName(QStringLiteral("host"));
    for (int rate : kBaudRates)
        m_pBaud->addItem(QString::number(rate), rate);
    for (PluginStringId id : {IDS_VELMORA_LINK_PARITY_NONE, IDS_VELMORA_LINK_PARITY_EVEN, IDS_VELMORA_LINK_PARITY_ODD})
        m_pParity->addItem(context.Text(id));
    m_pMessage->setObjectName(QStringLiteral("message"));
    m_pMessage->setWordWrap(true);
    QFormLayout *form = m_pLayout;
    form->setContentsMargins(0, 0, 0, 0);
    const std::pair<PluginStringId, QWidget *> rows[] = {
        {IDS_VELMORA_LINK_TRANSPORT, m_pTransport},
        {IDS_VELMORA_LINK_HOST, m_pHost},
        {IDS_VELMORA_LINK_PORT, m_pPort},
        {IDS_VELMORA_LINK_UNIT, m_pUnit},
        {IDS_VELMORA_LINK_SERIAL_PORT, m_pSerialPort},
        {IDS_VELMORA_LINK_BAUD, m_pBaud},
        {IDS_VELMORA_LINK_DATA_BITS, m_pDataBits},
        {IDS_VELMORA_LINK_PARITY, m_pParity},
        {IDS_VELMORA_LINK_STOP_BITS, m_pStopBits},
        {IDS_VELMORA_LINK_TIMEOUT, m_pTimeout},
        {IDS_VELMORA_LINK_RETRIES, m_pRetries},
        {IDS_VELMORA_LINK_PAUSE, m_pPause},
    };
    for (const auto &[label, field] : rows)
        form->addRow(context.Text(label), field);
    form->addRow(m_pMessage);
    connect(m_pTransport, &QComboBox::currentIndexChanged, this, &CConnectionForm::check);
    connect(m_pHost, &QLineEdit::textChanged, this, &CConnectionForm::check);
}

QSpinBox *CConnectionForm::spin(const QString &name, int minimum, int maximum)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

void CConnectionForm::Load(const ConnectionSettings &settings)
{
    m_pTransport->setCurrentIndex(settings.transport == ConnectionSettings::Rtu ? 1 : 0);
    m_pHost->setText(settings.HostText());
    m_pPort->setValue(settings.port);
    m_pUnit->setValue(settings.unitId);
    m_pSerialPort->setValue(settings.serialPort);
    const int baud = m_pBaud->findData(settings.baudRate);
    m_pBaud->setCurrentIndex(baud < 0 ? 1 : baud);
    m_pParity->setCurrentIndex(std::clamp(settings.parity, 0, 2));
    m_pDataBits->setValue(settings.dataBits);
    m_pStopBits->setValue(settings.stopBits);
    m_pTimeout->setValue(settings.timeoutMs);
    m_pRetries->setValue(settings.retries);
    m_pPause->setValue(settings.pauseMs);
    check();
}

bool CConnectionForm::IsValid() const
{
    return m_pTransport->currentIndex() == 1 || ConnectionSettings::IsHostUsable(m_pHost->text().trimmed());
}

ConnectionSettings CConnectionForm::Settings() const
{
    ConnectionSettings settings;
    settings.transport = m_pTransport->currentData().toInt();
    if (const QString host = m_pHost->text().trimmed(); ConnectionSettings::IsHostUsable(host))
        settings.host = host;
    settings.port = m_pPort->value();
    settings.unitId = m_pUnit->value();
    settings.serialPort = m_pSerialPort->value();
    settings.baudRate = m_pBaud->currentData().toInt();
    settings.parity = m_pParity->currentIndex();
    settings.dataBits = m_pDataBits->value();
    settings.stopBits = m_pStopBits->value();
    settings.timeoutMs = m_pTimeout->value();
    settings.retries = m_pRetries->value();
    settings.pauseMs = m_pPause->value();
    return settings;
}

void CConnectionForm::HideScannedFields()
{
    for (QWidget *field : {static_cast<QWidget *>(m_pUnit), static_cast<QWidget *>(m_pBaud),
                           static_cast<QWidget *>(m_pRetries), static_cast<QWidget *>(m_pPause)})
        m_pLayout->setRowVisible(field, false);
}

void CConnectionForm::check()
{
    const bool tcp = m_pTransport->currentIndex() == 0;
    for (QWidget *field : {static_cast<QWidget *>(m_pHost), static_cast<QWidget *>(m_pPort)})
        field->setEnabled(tcp);
    for (QWidget *field :
         {static_cast<QWidget *>(m_pSerialPort), static_cast<QWidget *>(m_pBaud), static_cast<QWidget *>(m_pDataBits),
          static_cast<QWidget *>(m_pParity), static_cast<QWidget *>(m_pStopBits)})
        field->setEnabled(!tcp);
    m_pMessage->setText(Problem());
}

QString CConnectionForm::Problem() const
{
    return IsValid() ? QString() : m_context.Text(IDS_VELMORA_LINK_BAD_HOST).arg(m_pHost->text());
}
