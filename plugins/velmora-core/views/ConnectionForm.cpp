/*
 * Shows connection settings in input fields and builds settings from them again. Load() keeps a
 * copy of what it was given, and Settings() starts from that copy, so an entry that cannot be used
 * falls back to the loaded value. Each change of the transport, host, serial port or baud rate
 * runs check(), which enables the fields of the chosen transport and shows the text of Problem().
 * That same text decides IsValid(), so the message and the verdict cannot disagree.
 */
#include "views/ConnectionForm.h"

#include "items/DriveContext.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QSpinBox>

namespace {
// Only suggestions for the list; any other whole number up to kMaxBaudRate can be typed.
constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
constexpr int kMaxBaudRate = 4000000; // what the fastest USB adapters take
constexpr int kSerialPortChars = 28;

// The serial ports present: the list shows each with its description, and
// choosing one puts its path in the field (an editable combo box shows the
// edit role).
class CSerialPortList : public QAbstractListModel
{
public:
    // The ports are read once, here: one plugged in while the form is open is not listed, but its
    // path can still be typed.
    explicit CSerialPortList(QObject *parent) : QAbstractListModel(parent), m_ports(QSerialPortInfo::availablePorts())
    {
    }

    // A flat list: its entries have no children, hence no rows under a valid parent.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_ports.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_ports.size())
            return {};
        const QSerialPortInfo &port = m_ports[index.row()];
        switch (role) {
        // Only the path goes into the field. A port at /dev/ttyUSB0 described as "USB Serial" is
        // listed with both, but choosing it enters /dev/ttyUSB0, which serialPortName() can use as
        // it stands.
        case Qt::EditRole:
            return port.systemLocation();
        case Qt::DisplayRole:
            return port.description().isEmpty()
                       ? port.systemLocation()
                       : QStringLiteral("%1 \u2014 %2").arg(port.systemLocation(), port.description());
        case Qt::ToolTipRole:
            return port.description();
        default:
            return {};
        }
    }

private:
    const QList<QSerialPortInfo> m_ports;
};
} // namespace

// The members are created in the order the header declares them. spin() and editableCombo() may be
// called this early because they use only the widget base, which is already built.
CConnectionForm::CConnectionForm(const DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_pTransport(new QComboBox(this)),
      m_pHost(new QLineEdit(this)),
      m_pPort(spin(QStringLiteral("port"), 1, 65535)),
      m_pUnit(spin(QStringLiteral("unit"), 0, 255)), // TCP takes 0 to 255; the link refuses the rest on RTU
      m_pSerialPort(editableCombo(QStringLiteral("serialPort"))),
      m_pBaud(editableCombo(QStringLiteral("baudRate"))),
      m_pParity(new QComboBox(this)),
      m_pDataBits(spin(QStringLiteral("dataBits"), 7, 8)),
      m_pStopBits(spin(QStringLiteral("stopBits"), 1, 2)),
      m_pTimeout(spin(QStringLiteral("timeout"), 1, 60000)),
      m_pRetries(spin(QStringLiteral("retries"), 0, 10)),
      m_pPause(spin(QStringLiteral("pause"), 0, ConnectionSettings::kMaxPauseMs)),
      m_pMessage(new QLabel(this)),
      m_pLayout(new QFormLayout(this))
{
    m_pTransport->setObjectName(QStringLiteral("transport"));
    // The order counts: Load(), check() and Problem() take index 0 for TCP and 1 for RTU, while
    // Settings() reads the constant stored with the entry.
    m_pTransport->addItem(context.Text(IDS_VELMORA_LINK_TCP), ConnectionSettings::Tcp);
    m_pTransport->addItem(context.Text(IDS_VELMORA_LINK_RTU), ConnectionSettings::Rtu);
    m_pHost->setObjectName(QStringLiteral("host"));
    m_pSerialPort->setModel(new CSerialPortList(m_pSerialPort));
    // Room for a path such as /dev/serial/by-id/..., and a list as wide as its descriptions.
    m_pSerialPort->setMinimumContentsLength(kSerialPortChars);
    m_pSerialPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Measured from the entries, so the model has to be set first.
    m_pSerialPort->view()->setMinimumWidth(m_pSerialPort->view()->sizeHintForColumn(0));
    for (int rate : kBaudRates)
        m_pBaud->addItem(QString::number(rate));
    // A validator lets unfinished input such as an empty field or "0" stand while typing, so
    // baudRate() checks the text once more.
    m_pBaud->setValidator(new QIntValidator(1, kMaxBaudRate, m_pBaud));
    // The position is the stored parity number: 0 none, 1 even, 2 odd.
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
    for (const auto &[label, field] : rows) {
        form->addRow(context.Text(label), field);
        // The text field of an editable combo box is a widget of its own, which a screen reader names as well.
        if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(context.Text(label));
    }
    form->addRow(m_pMessage);
    // Connected after the fields are filled, so that adding entries does not run check() on a
    // half-built form. The spin boxes need no connection: their ranges rule out unusable numbers,
    // and Problem() does not look at them.
    connect(m_pTransport, &QComboBox::currentIndexChanged, this, &CConnectionForm::check);
    connect(m_pHost, &QLineEdit::textChanged, this, &CConnectionForm::check);
    connect(m_pSerialPort, &QComboBox::currentTextChanged, this, &CConnectionForm::check);
    connect(m_pBaud, &QComboBox::currentTextChanged, this, &CConnectionForm::check);
}

// Enter takes the text typed; the list stays as it is.
QComboBox *CConnectionForm::editableCombo(const QString &name)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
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
    // Taken before the fields are set, since Settings() compares with it to tell what was changed.
    m_loaded = settings;
    // Any transport other than RTU shows as TCP.
    m_pTransport->setCurrentIndex(settings.transport == ConnectionSettings::Rtu ? 1 : 0);
    m_pHost->setText(settings.HostText());
    m_pPort->setValue(settings.port);
    m_pUnit->setValue(settings.unitId);
    // Sets the text and not a list entry, so a stored port that is not plugged in now still shows.
    m_pSerialPort->setEditText(settings.SerialPortName());
    m_pBaud->setEditText(QString::number(settings.baudRate));
    // Keeps the index on an entry: a stored 7 selects entry 2, where an index outside the list
    // would select none.
    m_pParity->setCurrentIndex(std::clamp(settings.parity, 0, 2));
    m_pDataBits->setValue(settings.dataBits);
    m_pStopBits->setValue(settings.stopBits);
    m_pTimeout->setValue(settings.timeoutMs);
    m_pRetries->setValue(settings.retries);
    m_pPause->setValue(settings.pauseMs);
    // The setters signal only when something changes, so this call makes sure that the enabled
    // fields and the message fit even if nothing did.
    check();
}

bool CConnectionForm::IsValid() const
{
    return Problem().isEmpty();
}

// None unless the trimmed text is a whole number above 0: " 187500 " gives 187500, while an empty
// text, "0" and "fast" give none.
std::optional<int> CConnectionForm::baudRate() const
{
    bool ok = false;
    const int rate = m_pBaud->currentText().trimmed().toInt(&ok);
    return ok && rate > 0 ? std::optional<int>(rate) : std::nullopt;
}

QString CConnectionForm::serialPortName() const
{
    return m_pSerialPort->currentText().trimmed();
}

ConnectionSettings CConnectionForm::Settings() const
{
    // Fields of the transport not chosen are read too, though Problem() does not check them. With
    // TCP chosen, an empty baud rate is no error, and the loaded rate is kept instead.
    ConnectionSettings settings = m_loaded;
    settings.transport = m_pTransport->currentData().toInt();
    if (const QString host = m_pHost->text().trimmed(); ConnectionSettings::IsHostUsable(host))
        settings.host = host;
    settings.port = m_pPort->value();
    settings.unitId = m_pUnit->value();
    // The port's text as loaded leaves the stored number or path as it was.
    if (const QString port = serialPortName();
        port != m_loaded.SerialPortName() && ConnectionSettings::IsSerialPortUsable(port))
        settings.SetSerialPortName(port);
    settings.baudRate = baudRate().value_or(m_loaded.baudRate);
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
    // Hides each row with its label. The hidden fields still hold what Load() put there:
    // Settings() returns it, and on RTU Problem() still checks the baud rate.
    for (QWidget *field : {static_cast<QWidget *>(m_pUnit), static_cast<QWidget *>(m_pBaud),
                           static_cast<QWidget *>(m_pRetries), static_cast<QWidget *>(m_pPause)})
        m_pLayout->setRowVisible(field, false);
}

void CConnectionForm::check()
{
    // Unit, time-out, retries and pause apply to both transports and are left alone.
    const bool tcp = m_pTransport->currentIndex() == 0;
    for (QWidget *field : {static_cast<QWidget *>(m_pHost), static_cast<QWidget *>(m_pPort)})
        field->setEnabled(tcp);
    for (QWidget *field :
         {static_cast<QWidget *>(m_pSerialPort), static_cast<QWidget *>(m_pBaud), static_cast<QWidget *>(m_pDataBits),
          static_cast<QWidget *>(m_pParity), static_cast<QWidget *>(m_pStopBits)})
        field->setEnabled(!tcp);
    m_pMessage->setText(Problem());
}

// Checks only the fields of the chosen transport and reports the first problem found: on RTU a bad
// baud rate hides a bad port until it is corrected. The texts are checked trimmed but quoted as
// typed.
QString CConnectionForm::Problem() const
{
    if (m_pTransport->currentIndex() == 0) {
        return ConnectionSettings::IsHostUsable(m_pHost->text().trimmed())
                   ? QString()
                   : m_context.Text(IDS_VELMORA_LINK_BAD_HOST).arg(m_pHost->text());
    }
    if (!baudRate())
        return m_context.Text(IDS_VELMORA_LINK_BAD_BAUD).arg(m_pBaud->currentText());
    if (!ConnectionSettings::IsSerialPortUsable(serialPortName()))
        return m_context.Text(IDS_VELMORA_LINK_BAD_SERIAL_PORT).arg(m_pSerialPort->currentText());
    return {};
}
