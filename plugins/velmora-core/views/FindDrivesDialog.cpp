#include "views/FindDrivesDialog.h"

#include "items/DriveContext.h"
#include "items/FoundDrives.h"
#include "model/ModelCatalog.h"
#include "views/ConnectionForm.h"

#include "pellux/AppOptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};
// A unit that keeps silent costs this much of the scan; a drive on a line answers far sooner.
constexpr int kProbeTimeoutMs = 300;
constexpr int kDefaultLastUnit = 10;
enum Column { UnitColumn, BaudColumn, ModelColumn, VersionColumn };

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}
} // namespace

CFindDrivesDialog::CFindDrivesDialog(DriveContext &context, IItem &project, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_project(project),
      m_pForm(new CConnectionForm(context, this)),
      m_pFirstUnit(new QSpinBox(this)),
      m_pLastUnit(new QSpinBox(this)),
      m_pRates(new QListWidget(this)),
      m_pScanButton(button(context.Text(IDS_VELMORA_FIND_SCAN), QStringLiteral("scan"), this)),
      m_pCancelButton(button(context.Text(IDS_VELMORA_FIND_CANCEL), QStringLiteral("cancelScan"), this)),
      m_pAddButton(button(context.Text(IDS_VELMORA_FIND_ADD), QStringLiteral("add"), this)),
      m_pProgress(new QProgressBar(this)),
      m_pStatus(new QLabel(this)),
      m_pFound(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("VelmoraFindDrives"));
    setWindowTitle(context.Text(IDS_VELMORA_FIND_TITLE));
    ConnectionSettings start = ConnectionSettings::Defaults(CAppOptions::GetInstance());
    start.timeoutMs = kProbeTimeoutMs;
    m_pForm->Load(start);
    m_pForm->HideScannedFields();
    for (const int rate : kBaudRates) {
        auto *item = new QListWidgetItem(QString::number(rate), m_pRates);
        item->setData(Qt::UserRole, rate);
        item->setCheckState(rate == start.baudRate ? Qt::Checked : Qt::Unchecked);
    }
    m_pRates->setObjectName(QStringLiteral("baudRates"));
    m_pRates->setAccessibleName(context.Text(IDS_VELMORA_FIND_BAUD_RATES));
    m_pRates->setMaximumHeight(m_pRates->sizeHintForRow(0) * 6);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setAccessibleName(context.Text(IDS_VELMORA_FIND_TITLE));
    m_pFound->setObjectName(QStringLiteral("found"));
    m_pFound->setAccessibleName(context.Text(IDS_VELMORA_FIND_FOUND_LIST));
    m_pFound->setRootIsDecorated(false);
    m_pFound->setHeaderLabels({context.Text(IDS_VELMORA_FIND_COLUMN_UNIT), context.Text(IDS_VELMORA_FIND_COLUMN_BAUD),
                               context.Text(IDS_VELMORA_FIND_COLUMN_MODEL),
                               context.Text(IDS_VELMORA_FIND_COLUMN_VERSION)});
    m_pFound->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(m_pScanButton);
    scanRow->addWidget(m_pCancelButton);
    scanRow->addWidget(m_pProgress, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_pAddButton, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pForm);
    layout->addWidget(makeRangeFields());
    layout->addLayout(scanRow);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pFound, 1);
    layout->addWidget(buttons);

    connect(m_pScanButton, &QPushButton::clicked, this, &CFindDrivesDialog::Scan);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CFindDrivesDialog::CancelScan);
    connect(m_pAddButton, &QPushButton::clicked, this, &CFindDrivesDialog::AddChecked);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFindDrivesDialog::reject);
    connect(m_pFound, &QTreeWidget::itemChanged, this, &CFindDrivesDialog::updateButtons);
    if (auto *transport = m_pForm->findChild<QComboBox *>(QStringLiteral("transport")))
        connect(transport, &QComboBox::currentIndexChanged, this, &CFindDrivesDialog::updateButtons);
    resize(560, 640);
    updateButtons();
}

CFindDrivesDialog::~CFindDrivesDialog() = default;

QWidget *CFindDrivesDialog::makeRangeFields()
{
    auto *fields = new QWidget(this);
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    m_pFirstUnit->setObjectName(QStringLiteral("firstUnit"));
    m_pLastUnit->setObjectName(QStringLiteral("lastUnit"));
    for (QSpinBox *unit : {m_pFirstUnit, m_pLastUnit})
        unit->setRange(0, 255);
    m_pFirstUnit->setValue(1);
    m_pLastUnit->setValue(kDefaultLastUnit);
    form->addRow(m_context.Text(IDS_VELMORA_FIND_FIRST_UNIT), m_pFirstUnit);
    form->addRow(m_context.Text(IDS_VELMORA_FIND_LAST_UNIT), m_pLastUnit);
    form->addRow(m_context.Text(IDS_VELMORA_FIND_BAUD_RATES), m_pRates);
    return fields;
}

QString CFindDrivesDialog::problem() const
{
    if (!m_pForm->IsValid())
        return m_pForm->Problem();
    if (m_pFirstUnit->value() > m_pLastUnit->value())
        return m_context.Text(IDS_VELMORA_FIND_UNITS_ORDER);
    bool anyRate = false;
    for (int row = 0; row < m_pRates->count(); ++row)
        anyRate = anyRate || m_pRates->item(row)->checkState() == Qt::Checked;
    if (m_pForm->Settings().transport == ConnectionSettings::Rtu && !anyRate)
        return m_context.Text(IDS_VELMORA_FIND_NO_RATE);
    return QString();
}

void CFindDrivesDialog::Scan()
{
    if (IsScanning())
        return;
    if (const QString why = problem(); !why.isEmpty()) {
        m_pStatus->setText(why);
        return;
    }
    ConnectionSettings base = m_pForm->Settings();
    // A serial device the option page names by its path stays the one scanned.
    base.serialDevice = ConnectionSettings::Defaults(CAppOptions::GetInstance()).serialDevice;
    QList<int> rates;
    for (int row = 0; row < m_pRates->count(); ++row) {
        if (m_pRates->item(row)->checkState() == Qt::Checked)
            rates.append(m_pRates->item(row)->data(Qt::UserRole).toInt());
    }
    m_found.clear();
    m_pFound->clear();
    m_pScan = std::make_unique<CDriveScan>(*m_context.pCatalog, base, m_pFirstUnit->value(), m_pLastUnit->value(),
                                           rates);
    const int total = m_pScan->Probes();
    m_pProgress->setRange(0, std::max(total, 1));
    showProgress(0, total);
    updateButtons();
    m_pCancelButton->setFocus();
    m_pScan->Run({[this](int done, int all) { showProgress(done, all); },
                  [this](const FoundDrive &drive) { showFound(drive); }});
    const std::unique_ptr<CDriveScan> ended = std::move(m_pScan);
    scanEnded(*ended, total);
    updateButtons();
}

void CFindDrivesDialog::CancelScan()
{
    if (m_pScan)
        m_pScan->Cancel();
}

void CFindDrivesDialog::reject()
{
    if (IsScanning()) {
        CancelScan();
        return;
    }
    QDialog::reject();
}

void CFindDrivesDialog::showFound(const FoundDrive &drive)
{
    const bool known = m_context.pCatalog && m_context.pCatalog->Find(drive.identity.model, drive.identity.version);
    auto *row = new QTreeWidgetItem(m_pFound);
    row->setText(UnitColumn, QString::number(drive.settings.unitId));
    row->setText(BaudColumn, drive.settings.transport == ConnectionSettings::Rtu
                                 ? QString::number(drive.settings.baudRate)
                                 : QString());
    row->setText(ModelColumn, known ? drive.identity.model
                                    : drive.identity.model + QStringLiteral(" (")
                                          + m_context.Text(IDS_VELMORA_FIND_NO_MODEL) + u')');
    row->setText(VersionColumn, drive.identity.version);
    // Only a drive the catalogue knows can be added: its values need the model's registers.
    if (known)
        row->setCheckState(UnitColumn, Qt::Checked);
    else
        row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
    m_found.push_back(drive);
}

void CFindDrivesDialog::showProgress(int done, int total)
{
    m_pProgress->setValue(done);
    m_pStatus->setText(m_context.Text(IDS_VELMORA_FIND_PROGRESS).arg(done).arg(total).arg(m_found.size()));
}

void CFindDrivesDialog::scanEnded(const CDriveScan &scan, int total)
{
    if (scan.HostUnreachable()) {
        const ConnectionSettings settings = m_pForm->Settings();
        m_pStatus->setText(m_context.Text(IDS_VELMORA_FIND_UNREACHABLE)
                               .arg(settings.HostText() + u':' + QString::number(settings.port),
                                    m_context.Text(IDS_VELMORA_LINK_FAULT_REFUSED)));
    } else if (scan.WasCancelled()) {
        m_pStatus->setText(
            m_context.Text(IDS_VELMORA_FIND_CANCELLED).arg(m_pProgress->value()).arg(total).arg(m_found.size()));
    }
}

void CFindDrivesDialog::updateButtons()
{
    const bool scanning = IsScanning();
    bool anyChecked = false;
    for (int row = 0; row < m_pFound->topLevelItemCount(); ++row)
        anyChecked = anyChecked || m_pFound->topLevelItem(row)->checkState(UnitColumn) == Qt::Checked;
    m_pScanButton->setEnabled(!scanning);
    m_pCancelButton->setEnabled(scanning);
    m_pAddButton->setEnabled(!scanning && anyChecked);
    m_pForm->setEnabled(!scanning);
    // Only a serial line is asked at several rates.
    m_pRates->setEnabled(!scanning && m_pForm->Settings().transport == ConnectionSettings::Rtu);
}

void CFindDrivesDialog::AddChecked()
{
    if (IsScanning())
        return;
    std::vector<FoundDrive> chosen;
    for (int row = 0; row < m_pFound->topLevelItemCount(); ++row) {
        if (m_pFound->topLevelItem(row)->checkState(UnitColumn) == Qt::Checked)
            chosen.push_back(m_found[size_t(row)]);
    }
    if (chosen.empty())
        return;
    m_pProgress->setRange(0, int(chosen.size()));
    const FoundDrives::Outcome outcome = FoundDrives::Add(m_context, m_project, chosen,
                                                          [this](int done) { m_pProgress->setValue(done); });
    if (!outcome.unread.isEmpty())
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_FIND_UNREAD).arg(outcome.unread.join(u'\n')),
                              IPromptService::Warning);
    accept();
}
