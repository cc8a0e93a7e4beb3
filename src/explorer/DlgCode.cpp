/*
 * Asks for a code in a masked field and switches maker mode on when the code's digest matches the
 * stored one. OnOK passes the typed text to IsAccessCode, which hashes it and compares the bytes
 * with the digest from the profile, or with the built-in one when the profile has none.
 */
#include "explorer/DlgCode.h"

#include "framework/Profile.h"
#include "framework/PromptService.h"
#include "host/AppImpl.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kDigestSection = QStringLiteral("Maker");
const QString kDigestEntry = QStringLiteral("AccessCodeDigest");
// SHA-256 of the code that the drives' makers were given.
const QString kDefaultDigest = QStringLiteral("bd88e6bbf79807519f5749d7de4f31a14b5028545fb18cf4097e123ba9311787");

// Every byte is looked at, so the time taken tells nothing about the code.
bool sameInConstantTime(const QByteArray &a, const QByteArray &b)
{
    // A SHA-256 digest has 32 bytes, so a stored text that decodes to another length matches no
    // code.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // XOR leaves a bit wherever two bytes differ, and OR keeps it to the end: 0x5A against 0x5B
    // gives 0x01, which no later equal byte clears.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
} // namespace

CDlgCode::CDlgCode(CAppImpl &services, CINV_Project &project, QWidget *parent)
    : CDialogBase(IDD_MAKER_CODE, parent), m_services(services), m_project(project), m_pCode(new QLineEdit(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_MAKER_CODE_CAPTION));
    m_pCode->setObjectName(QString::number(IDC_MAKER_CODE));
    m_pCode->setEchoMode(QLineEdit::Password);
    auto *label = new QLabel(Utils::LoadStringW(IDS_MAKER_CODE_LABEL), this);
    label->setBuddy(m_pCode);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Utils::LoadStringW(IDS_MAKER_CODE_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(Utils::LoadStringW(IDS_MAKER_CODE_CANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgCode::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgCode::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(label, m_pCode);
    layout->addRow(buttons);
}

bool CDlgCode::IsAccessCode(const QString &code)
{
    const QByteArray stored = QByteArray::fromHex(
        Profile::getString(kDigestSection, kDigestEntry, kDefaultDigest).toLatin1());
    // The digest is taken over the UTF-8 bytes exactly as typed, so letter case and spaces count.
    // A digest placed in the profile must be made the same way.
    const QByteArray typed = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256);
    return sameInConstantTime(typed, stored);
}

void CDlgCode::OnOK()
{
    if (IsAccessCode(m_pCode->text())) {
        m_services.SetMakerMode(true);
        m_project.ShowMakerGroup();
        // The message comes last, when the mode is set and the group has been told to show.
        Prompt::messageBox(Utils::LoadStringW(IDS_MAKER_GROUP_SHOWN), IPromptService::Ok);
    }
    // The field is emptied whether or not the code matched, so the typed text does not stay in the
    // widget after closing.
    m_pCode->clear();
    CDialogBase::OnOK();
}
