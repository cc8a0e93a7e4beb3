/*
 * Drives the about box with simulated mouse clicks and checks its texts, the addresses it opens
 * and the hidden way to the maker access. CAboutDlg keeps its click count outside the single
 * dialog, so it carries over from one test to the next; SetUp() therefore clicks beside the
 * picture to bring it to zero. The callback given to the dialog only counts its calls in
 * m_makerDialogs, and m_prompts records the opened addresses.
 */
#include "app/AboutDlg.h"

#include "pellux/Utils.h"
#include "resource.h"
#include "support/PromptFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AboutDlgTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        open();
        clickBeside(); // the count is the run's: start from nothing
    }

    void open()
    {
        // Opening again replaces the earlier dialog but leaves m_makerDialogs alone, so that
        // number covers all the dialogs of one test.
        m_dialog = std::make_unique<CAboutDlg>([this] { ++m_makerDialogs; });
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // The dialog's widgets carry their resource id in decimal as object name. A missing id or
    // another widget type gives null.
    template<class Widget> Widget *control(int id) const { return m_dialog->findChild<Widget *>(QString::number(id)); }
    void clickPicture(int times = 1)
    {
        // geometry() is relative to the label's parent, and the click goes to the dialog, so the
        // point is right only while the label is a direct child of the dialog.
        const QPoint centre = control<QLabel>(IDC_ABOUT_PICTURE)->geometry().center();
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(m_dialog.get(), Qt::LeftButton, {}, centre);
    }
    void clickBeside()
    {
        QTest::mouseClick(m_dialog.get(), Qt::LeftButton, {}, control<QLabel>(IDC_ABOUT_BUILD)->geometry().center());
    }

    std::unique_ptr<CAboutDlg> m_dialog;
    int m_makerDialogs = 0;
};

} // namespace

TEST_F(AboutDlgTest, ShowsTheBuildDateAndTheVersionOfTheBuild)
{
    const QString build = control<QLabel>(IDC_ABOUT_BUILD)->text();
    EXPECT_EQ(build, Utils::LoadStringW(IDS_ABOUT_BUILD) + QStringLiteral(": ") + QLatin1String(__DATE__));
    // __DATE__ pads a day below ten with a blank, which is why the first character of the day may
    // be one.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Build: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$")).match(build).hasMatch())
        << qPrintable(build);
    EXPECT_EQ(control<QLabel>(IDC_ABOUT_VERSION)->text(), QStringLiteral("Version " TORVANE_VERSION));
    EXPECT_EQ(control<QLabel>(IDC_ABOUT_MAKER_LINE)->text(), Utils::LoadStringW(IDS_ABOUT_MAKER_LINE));
    EXPECT_FALSE(control<QLabel>(IDC_ABOUT_MAKER_LINE)->text().isEmpty());
}

TEST_F(AboutDlgTest, TheHomepageButtonAndTheSystemLinkOpenTheirAddresses)
{
    auto *homepage = control<QPushButton>(IDC_ABOUT_HOMEPAGE);
    ASSERT_NE(homepage, nullptr);
    EXPECT_EQ(homepage->toolTip(), QStringLiteral("Homepage"));
    EXPECT_EQ(homepage->text(), CAboutDlg::HomepageAddress());
    QTest::mouseClick(homepage, Qt::LeftButton);

    auto *link = control<QLabel>(IDC_ABOUT_SYSTEM_LINK);
    const QRegularExpressionMatch href = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(link->text());
    ASSERT_TRUE(href.hasMatch());
    // The signal is emitted directly, as a real click would need the position of the anchor inside
    // the label's text.
    Q_EMIT link->linkActivated(href.captured(1));
    Q_EMIT link->linkActivated(QString()); // a link that cannot be read

    // Exactly two addresses in the order of the actions: the empty link emitted last must not add
    // a third.
    EXPECT_EQ(m_prompts.openedDocuments(), (QStringList{CAboutDlg::HomepageAddress(), href.captured(1)}));
    EXPECT_TRUE(href.captured(1).startsWith(QStringLiteral("https://")));
}

TEST_F(AboutDlgTest, TheEleventhClickInARowOnThePictureOpensTheMakerAccess)
{
    // kClicksToOpen clicks only fill the count; the next one opens the access and sets the count
    // back to 0.
    clickPicture(CAboutDlg::kClicksToOpen);
    EXPECT_EQ(m_makerDialogs, 0);
    EXPECT_EQ(CAboutDlg::ClickCount(), CAboutDlg::kClicksToOpen);
    clickPicture();
    EXPECT_EQ(m_makerDialogs, 1);
    EXPECT_EQ(CAboutDlg::ClickCount(), 0);
}

TEST_F(AboutDlgTest, AClickBesideThePictureStartsTheCountAgain)
{
    clickPicture(5);
    clickBeside();
    EXPECT_EQ(CAboutDlg::ClickCount(), 0);
    // Had the first five clicks survived, this run would open the access before its end.
    clickPicture(CAboutDlg::kClicksToOpen);
    EXPECT_EQ(m_makerDialogs, 0);
    clickPicture();
    EXPECT_EQ(m_makerDialogs, 1);
}

TEST_F(AboutDlgTest, OtherButtonsDoNotCount)
{
    clickPicture(3);
    const QPoint centre = control<QLabel>(IDC_ABOUT_PICTURE)->geometry().center();
    QTest::mouseClick(m_dialog.get(), Qt::RightButton, {}, centre);
    // A right click neither adds to the count nor clears it, as a left click beside the picture
    // does.
    EXPECT_EQ(CAboutDlg::ClickCount(), 3);
}

TEST_F(AboutDlgTest, TheCountIsKeptWhenTheBoxIsOpenedAgain)
{
    clickPicture(6);
    m_dialog->accept();
    open();
    EXPECT_EQ(CAboutDlg::ClickCount(), 6);
    // 6 clicks before closing and 4 after make 10, which opens nothing; the next is the eleventh.
    clickPicture(4);
    EXPECT_EQ(m_makerDialogs, 0);
    clickPicture();
    EXPECT_EQ(m_makerDialogs, 1);
}
