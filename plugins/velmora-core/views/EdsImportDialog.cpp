#include "views/EdsImportDialog.h"

#include "items/DriveContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The group rule of each entry of the groups box, in its order.
const char *const kGroupRules[] = {"0x100", "0x1000", "object"};
} // namespace

CEdsImportDialog::CEdsImportDialog(const DriveContext &context, const QString &model, const QString &version,
                                   QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_pModel(new QLineEdit(model, this)),
      m_pVersion(new QLineEdit(version, this)),
      m_pStart(new QSpinBox(this)),
      m_pStep(new QSpinBox(this)),
      m_pTable(new QLineEdit(this)),
      m_pGroups(new QComboBox(this)),
      m_pCommunication(new QCheckBox(context.Text(IDS_VELMORA_EDS_COMMUNICATION), this))
{
    setObjectName(QStringLiteral("VelmoraEdsImport"));
    setWindowTitle(context.Text(IDS_VELMORA_EDS_TITLE));
    m_pModel->setObjectName(QStringLiteral("model"));
    m_pVersion->setObjectName(QStringLiteral("version"));
    m_pStart->setObjectName(QStringLiteral("start"));
    m_pStep->setObjectName(QStringLiteral("step"));
    m_pTable->setObjectName(QStringLiteral("table"));
    m_pGroups->setObjectName(QStringLiteral("groups"));
    m_pCommunication->setObjectName(QStringLiteral("communication"));
    m_pStart->setRange(0, 0xFFFF);
    m_pStart->setValue(16);
    m_pStep->setRange(1, 0xFFFF);
    m_pGroups->addItems({context.Text(IDS_VELMORA_EDS_GROUP_100), context.Text(IDS_VELMORA_EDS_GROUP_1000),
                         context.Text(IDS_VELMORA_EDS_GROUP_OBJECT)});
    auto *browseButton = new QPushButton(context.Text(IDS_VELMORA_EDS_BROWSE), this);
    browseButton->setObjectName(QStringLiteral("browse"));
    auto *table = new QHBoxLayout;
    table->addWidget(m_pTable, 1);
    table->addWidget(browseButton);

    auto *form = new QFormLayout;
    form->addRow(context.Text(IDS_VELMORA_EDS_MODEL), m_pModel);
    form->addRow(context.Text(IDS_VELMORA_EDS_VERSION), m_pVersion);
    form->addRow(context.Text(IDS_VELMORA_EDS_START), m_pStart);
    form->addRow(context.Text(IDS_VELMORA_EDS_STEP), m_pStep);
    // A row of a layout gets no buddy of its own, so its label would show the '&'.
    auto *tableLabel = new QLabel(context.Text(IDS_VELMORA_EDS_TABLE), this);
    tableLabel->setBuddy(m_pTable);
    form->addRow(tableLabel, table);
    form->addRow(context.Text(IDS_VELMORA_EDS_GROUPS), m_pGroups);
    form->addRow(QString(), m_pCommunication);
    auto *hint = new QLabel(context.Text(IDS_VELMORA_EDS_HINT), this);
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &CEdsImportDialog::browse);
    for (QLineEdit *edit : {m_pModel, m_pVersion, m_pTable})
        connect(edit, &QLineEdit::textChanged, this, &CEdsImportDialog::updateControls);
    updateControls();
}

QString CEdsImportDialog::GetModel() const
{
    return m_pModel->text().trimmed();
}

QString CEdsImportDialog::GetVersion() const
{
    return m_pVersion->text().trimmed();
}

QString CEdsImportDialog::GetRule() const
{
    QStringList rule{QStringLiteral("group=") + QLatin1StringView(kGroupRules[m_pGroups->currentIndex()])};
    if (m_pCommunication->isChecked())
        rule.append(QStringLiteral("from=0x1000"));
    const QString table = m_pTable->text().trimmed();
    if (table.isEmpty())
        rule += {QStringLiteral("start=%1").arg(m_pStart->value()), QStringLiteral("step=%1").arg(m_pStep->value())};
    else
        rule.append(QStringLiteral("table=") + table); // last: it takes the rest
    return rule.join(u',');
}

void CEdsImportDialog::updateControls()
{
    const bool byTable = !m_pTable->text().trimmed().isEmpty();
    m_pStart->setEnabled(!byTable);
    m_pStep->setEnabled(!byTable);
    m_pCommunication->setEnabled(!byTable);
    m_pOk->setEnabled(!GetModel().isEmpty() && !GetVersion().isEmpty());
}

void CEdsImportDialog::browse()
{
    if (!m_context.pAppImpl)
        return;
    const QString path = m_context.pAppImpl->GetPromptService().openFileName(
        m_context.Text(IDS_VELMORA_EDS_TABLE).remove(u'&').remove(u':'), QString(),
        m_context.Text(IDS_VELMORA_EDS_TABLE_FILTER));
    if (!path.isEmpty())
        m_pTable->setText(path);
}
