#include "DriveDefaultsPage.h"

#include "DriveContext.h"
#include "DriveNames.h"

#include "pellux/AppOptions.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDriveDefaultsPage::CDriveDefaultsPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_pPrefix(new QLineEdit(DriveNames::Prefix(), this)),
      m_pMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("VelmoraDriveDefaults"));
    setWindowTitle(m_context.Text(IDS_VELMORA_PAGE_TITLE));
    m_pPrefix->setObjectName(QStringLiteral("prefix"));
    m_pMessage->setObjectName(QStringLiteral("message"));
    m_pMessage->setWordWrap(true);
    auto *hint = new QLabel(m_context.Text(IDS_VELMORA_PAGE_HINT), this);
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(m_context.Text(IDS_VELMORA_PAGE_PREFIX), m_pPrefix);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_pMessage);
    layout->addStretch();
    connect(m_pPrefix, &QLineEdit::textChanged, this, &CDriveDefaultsPage::check);
}

void CDriveDefaultsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *dialog = qobject_cast<QDialog *>(window());
    if (dialog && dialog != m_pDialog) {
        m_pDialog = dialog;
        connect(dialog, &QDialog::accepted, this, &CDriveDefaultsPage::apply);
    }
}

void CDriveDefaultsPage::check()
{
    const QString prefix = m_pPrefix->text();
    m_pMessage->setText(DriveNames::IsValid(prefix) ? QString()
                                                    : m_context.Text(IDS_VELMORA_INVALID_NAME).arg(prefix));
}

// An unusable name is not stored; the message beside the field says why.
void CDriveDefaultsPage::apply()
{
    const QString prefix = m_pPrefix->text();
    if (DriveNames::IsValid(prefix))
        CAppOptions::GetInstance().SetOptStr(QString::fromUtf16(DriveNames::kPrefixKey), prefix);
}
