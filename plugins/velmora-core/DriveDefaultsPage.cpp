/*
 * Builds a form over stored program options and writes the edited values back when the page is
 * applied. The constructor fills the fields from the options, and each edit of the prefix or host
 * runs check(), which only updates the message label. OnApply() repeats the same two tests and
 * stores the values only if both pass; otherwise refuse() shows the reason and leads the user back
 * to the field. The numeric fields need no such test because their spin boxes are limited to the
 * allowed ranges.
 */
#include "DriveDefaultsPage.h"

#include "ConnectionDefaults.h"
#include "DriveContext.h"
#include "DriveNames.h"

#include "pellux/AppOptions.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSpinBox *makeSpinBox(const QString &name, const Opt::Number &option, ConnectionDefaults::Range range,
                      QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(int(range.minimum), int(range.maximum));
    // Stored() replaces an out-of-range option with its default before the spin box could clamp
    // it: a stored port of 70000 shows as 502, not as 65535. The casts to int lose nothing, since
    // the largest maximum in use is 65535.
    box->setValue(int(ConnectionDefaults::Stored(option, range)));
    return box;
}
} // namespace

CDriveDefaultsPage::CDriveDefaultsPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_pPrefix(new QLineEdit(DriveNames::Prefix(), this)),
      m_pHost(new QLineEdit(CAppOptions::GetInstance().Get(ConnectionDefaults::kHost), this)),
      m_pPort(makeSpinBox(QStringLiteral("port"), ConnectionDefaults::kPort, ConnectionDefaults::kPortRange, this)),
      m_pUnitId(makeSpinBox(QStringLiteral("unit"), ConnectionDefaults::kUnitId, ConnectionDefaults::kUnitIdRange,
                            this)),
      m_pTimeout(makeSpinBox(QStringLiteral("timeout"), ConnectionDefaults::kTimeout,
                             ConnectionDefaults::kTimeoutRange, this)),
      m_pMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("VelmoraDriveDefaults"));
    setWindowTitle(m_context.Text(IDS_VELMORA_PAGE_TITLE));
    m_pPrefix->setObjectName(QStringLiteral("prefix"));
    m_pHost->setObjectName(QStringLiteral("host"));
    m_pMessage->setObjectName(QStringLiteral("message"));
    m_pMessage->setWordWrap(true);
    auto *hint = new QLabel(m_context.Text(IDS_VELMORA_PAGE_HINT), this);
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_PREFIX), m_pPrefix);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(makeConnectionGroup());
    layout->addWidget(m_pMessage);
    layout->addStretch();
    // Connected only after the fields have their initial texts, so the message label stays empty
    // until the user changes the prefix or the host.
    connect(m_pPrefix, &QLineEdit::textChanged, this, &CDriveDefaultsPage::check);
    connect(m_pHost, &QLineEdit::textChanged, this, &CDriveDefaultsPage::check);
}

QWidget *CDriveDefaultsPage::makeConnectionGroup()
{
    auto *group = new QGroupBox(m_context.Text(IDS_VELMORA_PAGE_CONNECTION), this);
    auto *form = new QFormLayout(group);
    // The fields were created as children of the page; adding them to this form makes the group
    // box their parent.
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_HOST), m_pHost);
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_PORT), m_pPort);
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_UNIT_ID), m_pUnitId);
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_TIMEOUT), m_pTimeout);
    return group;
}

// Says beside the fields what OK would refuse.
void CDriveDefaultsPage::check()
{
    const QString prefix = m_pPrefix->text();
    const QString host = m_pHost->text().trimmed();
    // The prefix is tested first, as in OnApply(), so when both texts are unusable the label names
    // the same one that OK would refuse.
    if (!DriveNames::IsValid(prefix))
        m_pMessage->setText(m_context.Text(IDS_VELMORA_INVALID_NAME).arg(prefix));
    else if (!ConnectionDefaults::IsValidHost(host))
        m_pMessage->setText(m_context.Text(IDS_VELMORA_INVALID_HOST).arg(host));
    else
        m_pMessage->clear();
}

bool CDriveDefaultsPage::OnApply()
{
    const QString prefix = m_pPrefix->text();
    // The host is trimmed before it is tested and stored, so " drive1 " is kept as "drive1"; the
    // prefix is taken exactly as typed.
    const QString host = m_pHost->text().trimmed();
    if (!DriveNames::IsValid(prefix))
        return refuse(m_context.Text(IDS_VELMORA_INVALID_NAME).arg(prefix), m_pPrefix);
    if (!ConnectionDefaults::IsValidHost(host))
        return refuse(m_context.Text(IDS_VELMORA_INVALID_HOST).arg(host), m_pHost);
    // Nothing is written before both tests have passed, so a refusal leaves all five options as
    // they were.
    CAppOptions &options = CAppOptions::GetInstance();
    options.SetOptStr(QString::fromUtf16(DriveNames::kPrefixKey), prefix);
    options.Set(ConnectionDefaults::kHost, host);
    options.Set(ConnectionDefaults::kPort, quint32(m_pPort->value()));
    options.Set(ConnectionDefaults::kUnitId, quint32(m_pUnitId->value()));
    options.Set(ConnectionDefaults::kTimeout, quint32(m_pTimeout->value()));
    return true;
}

// The result is false in every case, so that OnApply() can return it directly. Selecting the whole
// text lets the user's next keystroke replace it.
bool CDriveDefaultsPage::refuse(const QString &message, QLineEdit *field)
{
    m_context.ShowMessage(message, IPromptService::Warning);
    field->selectAll();
    field->setFocus();
    return false;
}
