/*
 * Builds the About dialog in two steps: the constructor creates and lays out the controls, and
 * OnInitDialog then fills the version, the maker line and the home page button. Labels are found
 * again through their resource number, stored as object name. Both links end in ShellOpenDocument.
 * Left-button releases that reach the dialog are counted over the picture, and a long enough run
 * calls the function the creator passed in; the count is static and so outlives a single dialog.
 */
#include "app/AboutDlg.h"

#include "app/Manual.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictureSize = 64;
constexpr int kMinimumWidth = 440;
const QString kPictureIcon = QStringLiteral(":/icons/about.svg");
} // namespace

int CAboutDlg::s_nClickCount = 0;

CAboutDlg::CAboutDlg(std::function<void()> openMakerAccess, QWidget *parent)
    : CDialogBase(IDD_ABOUTBOX, parent),
      m_openMakerAccess(std::move(openMakerAccess)),
      m_strBuildLine(BuildLine()),
      m_pPicture(new QLabel(this)),
      m_btnHomepage(new QPushButton(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_ABOUT_CAPTION));
    m_pPicture->setObjectName(QString::number(IDC_ABOUT_PICTURE));
    m_pPicture->setPixmap(QIcon(kPictureIcon).pixmap(kPictureSize, kPictureSize));
    // Releases over the picture belong to the dialog, as a plain picture's do.
    m_pPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_btnHomepage->setObjectName(QString::number(IDC_ABOUT_HOMEPAGE));

    setMinimumWidth(kMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pPicture, 0, Qt::AlignHCenter);
    layout->addWidget(addLabel(0, Utils::LoadStringW(IDS_ABOUT_PRODUCT)));
    layout->addWidget(addLabel(IDC_ABOUT_BUILD, m_strBuildLine));
    layout->addWidget(addLabel(IDC_ABOUT_VERSION, QString()));
    layout->addWidget(addLabel(IDC_ABOUT_MAKER_LINE, QString()));
    layout->addWidget(m_btnHomepage, 0, Qt::AlignLeft);
    QLabel *systemLink = addLabel(IDC_ABOUT_SYSTEM_LINK, Utils::LoadStringW(IDS_ABOUT_SYSTEM_LINK));
    systemLink->setTextFormat(Qt::RichText);
    systemLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(systemLink, &QLabel::linkActivated, this, [this](const QString &address) { OnSystemLink(address); });
    layout->addWidget(systemLink);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Utils::LoadStringW(IDS_ABOUT_OK));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
    layout->addWidget(buttons);
}

QLabel *CAboutDlg::addLabel(int controlId, const QString &text)
{
    auto *label = new QLabel(text, this);
    // 0 stands for a label that nobody looks up later, such as the product line; it stays without
    // an object name.
    if (controlId != 0)
        label->setObjectName(QString::number(controlId));
    label->setWordWrap(true);
    return label;
}

QString CAboutDlg::BuildLine()
{
    // __DATE__ is the day this source file was compiled, so a build that does not recompile it
    // keeps the earlier date.
    return Utils::LoadStringW(IDS_ABOUT_BUILD) + QStringLiteral(": ") + QLatin1String(__DATE__);
}

QString CAboutDlg::VersionLine()
{
    return Utils::LoadStringW(IDS_ABOUT_VERSION).arg(QStringLiteral(TORVANE_VERSION));
}

QString CAboutDlg::HomepageAddress()
{
    return Utils::LoadStringW(IDS_ABOUT_HOMEPAGE_ADDRESS);
}

void CAboutDlg::OnInitDialog()
{
    const QString address = HomepageAddress();
    m_btnHomepage->setText(address);
    m_btnHomepage->setToolTip(Utils::LoadStringW(IDS_ABOUT_HOMEPAGE_TIP));
    // Drawn as a link: flat, underlined, in the theme's link colour.
    m_btnHomepage->setFlat(true);
    m_btnHomepage->setCursor(Qt::PointingHandCursor);
    QFont font = m_btnHomepage->font();
    font.setUnderline(true);
    m_btnHomepage->setFont(font);
    QPalette colours = m_btnHomepage->palette();
    // ButtonText is what a push button draws its caption with, so the link colour has to be copied
    // into that role.
    colours.setColor(QPalette::ButtonText, colours.color(QPalette::Link));
    m_btnHomepage->setPalette(colours);
    m_btnHomepage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Has to follow the text and the underlined font, since both enter into the size.
    m_btnHomepage->adjustSize();
    // The address is captured by copy because the local variable is gone by the time of the click.
    // A second run of this method would connect again and open the page twice per click.
    connect(m_btnHomepage, &QPushButton::clicked, this, [address] { ShellOpenDocument(address); });
    findChild<QLabel *>(QString::number(IDC_ABOUT_VERSION))->setText(VersionLine());
    findChild<QLabel *>(QString::number(IDC_ABOUT_MAKER_LINE))->setText(Utils::LoadStringW(IDS_ABOUT_MAKER_LINE));
}

void CAboutDlg::OnSystemLink(const QString &address)
{
    if (!address.isEmpty())
        ShellOpenDocument(address);
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent *event)
{
    CDialogBase::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The picture lets mouse events through, so the position is in the dialog's coordinates, the
    // same ones geometry() uses.
    if (!m_pPicture->geometry().contains(event->position().toPoint())) {
        s_nClickCount = 0;
        return;
    }
    // Releases one to ten bring the count to 10 at most, which does not exceed kClicksToOpen; the
    // eleventh makes it 11.
    if (++s_nClickCount > kClicksToOpen) {
        if (m_openMakerAccess)
            m_openMakerAccess();
        // Also reset when no function was passed in, so a new run always starts from zero.
        s_nClickCount = 0;
    }
}
