/*
 * Edits the name prefix kept under PluginOpt::kDrivePrefix. Each edit runs check(), which only
 * writes a message beside the field; the option itself changes in OnApply(), which puts the text
 * to the same DriveNames::IsValid test and returns false without storing when it fails.
 */
#include "views/DriveDefaultsPage.h"

#include "items/DriveContext.h"
#include "items/DriveNames.h"
#include "model/PluginOptionKeys.h"

#include "pellux/AppOptions.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDriveDefaultsPage::CDriveDefaultsPage(const DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_pPrefix(new QLineEdit(DriveNames::Prefix(), this)),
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
    // Connected after the field got its text in the initializer list, so the starting prefix is
    // not checked and the message stays empty until the first edit.
    connect(m_pPrefix, &QLineEdit::textChanged, this, &CDriveDefaultsPage::check);
}

// Says beside the field what OK would refuse.
void CDriveDefaultsPage::check()
{
    const QString prefix = m_pPrefix->text();
    m_pMessage->setText(DriveNames::IsValid(prefix) ? QString() : m_context.Text(IDS_VELMORA_INVALID_NAME).arg(prefix));
}

bool CDriveDefaultsPage::OnApply()
{
    const QString prefix = m_pPrefix->text();
    if (!DriveNames::IsValid(prefix)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_INVALID_NAME).arg(prefix), IPromptService::Warning);
        // With the whole text selected, the next keystroke replaces the refused name.
        m_pPrefix->selectAll();
        m_pPrefix->setFocus();
        return false;
    }
    CAppOptions::GetInstance().Set(PluginOpt::kDrivePrefix, prefix);
    return true;
}
