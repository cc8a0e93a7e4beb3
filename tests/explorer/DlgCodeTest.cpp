#include "explorer/DlgCode.h"

#include "ExplorerTestSupport.h"
#include "framework/Profile.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"
#include "support/ShellStandIns.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class DlgCodeTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // Cleared here and again in TearDown, so that nothing stored by one test decides the
        // outcome of another.
        QSettings().clear();
        m_project.attach(&m_tree);
        const ProjectCreateInfo info{QStringLiteral("Line"), QString(), QStringLiteral("Axis"), QStringLiteral("K240"),
                                     QStringLiteral("1.6")};
        ASSERT_EQ(m_project.Create(info), 1);
        m_groupsBefore = driveGroups();
    }
    void TearDown() override
    {
        // Maker mode belongs to the plug-in's application object, which outlives the fixture, so
        // it would leak into later tests.
        services().SetMakerMode(false);
        m_project.attach(static_cast<IProjectOperation *>(nullptr));
        QSettings().clear();
        PromptFixture::TearDown();
    }

    static CAppImpl &services() { return *LoadedPlugin::manager().GetAppImpl(); }
    // Counts the groups below the project's first drive, where the maker group is expected to
    // appear.
    qsizetype driveGroups() const { return m_project.GetProjectItem()->GetChildren().first()->GetChildren().size(); }

    // Types the code and presses OK; true when the dialog closed with OK.
    bool enter(const QString &code)
    {
        CDlgCode dialog(services(), m_project);
        dialog.show();
        dialog.findChild<QLineEdit *>(QString::number(IDC_MAKER_CODE))->setText(code);
        dialog.accept();
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }

    TreeStandIn m_tree;
    CINV_Project m_project{LoadedPlugin::projectLinks()};
    qsizetype m_groupsBefore = 0;
};

} // namespace

TEST_F(DlgCodeTest, AWrongCodeClosesSilentlyAndChangesNothing)
{
    // Variants in letter case, length and trailing blank show that the comparison is exact:
    // nothing is trimmed or folded. OK still closes the dialog each time, without a message.
    for (const QString &code : {QStringLiteral("MIRELKAP"), QStringLiteral("Mirelkap"), QString(),
                                QStringLiteral("mirelka"), QStringLiteral("mirelkap ")}) {
        EXPECT_TRUE(enter(code)) << qPrintable(code);
        EXPECT_FALSE(services().IsMakerMode()) << qPrintable(code);
    }
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_EQ(m_tree.count(QStringLiteral("RebuildTree")), 0);
    EXPECT_EQ(driveGroups(), m_groupsBefore);
}

TEST_F(DlgCodeTest, TheRightCodeShowsTheMakerGroupOnce)
{
    EXPECT_TRUE(enter(QStringLiteral("mirelkap")));
    EXPECT_TRUE(services().IsMakerMode());
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_MAKER_GROUP_SHOWN)});
    EXPECT_EQ(Utils::LoadStringW(IDS_MAKER_GROUP_SHOWN), QStringLiteral("Show MakerGroup"));
    EXPECT_EQ(m_tree.count(QStringLiteral("RebuildTree")), 1);
    // One group more than the count taken in SetUp, and a single rebuild of the tree to show it.
    EXPECT_EQ(driveGroups(), m_groupsBefore + 1);
}

TEST_F(DlgCodeTest, TheCodeIsTheOneWhoseDigestTheProfileHolds)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayLiteral("another code"), QCryptographicHash::Sha256).toHex();
    // The profile holds the digest as hexadecimal text. Once another is stored, the code accepted
    // before is refused.
    Profile::writeString(QStringLiteral("Maker"), QStringLiteral("AccessCodeDigest"), QString::fromLatin1(digest));
    EXPECT_FALSE(CDlgCode::IsAccessCode(QStringLiteral("mirelkap")));
    EXPECT_TRUE(CDlgCode::IsAccessCode(QStringLiteral("another code")));
    // A damaged setting lets no code in.
    Profile::writeString(QStringLiteral("Maker"), QStringLiteral("AccessCodeDigest"), QStringLiteral("not hex"));
    // The empty text is tried too, so that a setting which cannot be decoded does not end up
    // matching an empty entry.
    EXPECT_FALSE(CDlgCode::IsAccessCode(QString()));
    EXPECT_FALSE(CDlgCode::IsAccessCode(QStringLiteral("mirelkap")));
}
