/*
 * Pins down how the interface language is chosen and what follows from it: the bundle, the ribbon
 * resource and what the plug-in is told. The first tests call the static helpers of
 * CLanguageHelper with tables of cases; the others seed QSettings, run InitInstance of a real
 * CVelmoraMainApp and read the result from the application and from CAppOptions. Settings must be
 * in place before InitInstance, and ExitInstance ends each start, which is also when the recent
 * list goes back to QSettings.
 */
#include "app/LanguageHelper.h"
#include "app/VelmoraMainApp.h"

#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "support/QtPrinters.h"
#include "support/StartupFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QResource>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(LanguageHelperTest, SplitDropsEmptyPiecesAndTrims)
{
    struct Case
    {
        QString text;
        QString delimiters;
        QStringList expected;
    };
    // Pieces are trimmed and empty ones dropped. "_K280__2.0_" cut at its four underscores gives
    // five pieces, three of them empty, so K280 and 2.0 remain in their order.
    const Case cases[] = {
        {QStringLiteral("K240_1.6"), QStringLiteral("_"), {QStringLiteral("K240"), QStringLiteral("1.6")}},
        {QStringLiteral("K240"), QStringLiteral("_"), {QStringLiteral("K240")}},
        {QStringLiteral("_K280__2.0_"), QStringLiteral("_"), {QStringLiteral("K280"), QStringLiteral("2.0")}},
        {QStringLiteral(" English ; Korean"),
         QStringLiteral(";"),
         {QStringLiteral("English"), QStringLiteral("Korean")}},
        {QString(), QStringLiteral(";"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CLanguageHelper::Split(c.text, c.delimiters), c.expected) << c.text.toStdString();
}

TEST(LanguageHelperTest, KoreanIsChosenWithoutRegardToCaseAndTheSectionKeepsTheCase)
{
    struct Case
    {
        QString language;
        bool korean;
        QString bundle;
        quint32 ribbon;
    };
    // The whole word must match, whatever its letter case. "Korean " is not trimmed first and so
    // falls to English, as does an empty language, which still yields a bundle and a ribbon
    // number.
    const Case cases[] = {
        {QStringLiteral("English"), false, QStringLiteral("MainRes.rcc"), 1136},
        {QStringLiteral("korean"), true, QStringLiteral("MainRes_Kor.rcc"), 1137},
        {QStringLiteral("KOREAN"), true, QStringLiteral("MainRes_Kor.rcc"), 1137},
        {QStringLiteral("Korean "), false, QStringLiteral("MainRes.rcc"), 1136},
        {QString(), false, QStringLiteral("MainRes.rcc"), 1136},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CLanguageHelper::IsKorean(c.language), c.korean) << c.language.toStdString();
        EXPECT_EQ(CLanguageHelper::BundleFileName(c.language), c.bundle);
        EXPECT_EQ(CLanguageHelper::RibbonResource(c.language), c.ribbon);
    }
    EXPECT_EQ(CLanguageHelper::WorkspaceSection(), QStringLiteral("DriveWorkspace")) << "the same in every language";
}

// Start-up against a program folder of the test's own, with the real bundles.
class StartupTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The folder gets the two bundles but no libVelmoraCore.so, so InitInstance returns false
        // here, as the first test below asserts. The other tests leave its result unchecked and
        // look at what has been set up by then.
        for (const char *bundle : {"MainRes.rcc", "MainRes_Kor.rcc"})
            QFile::copy(TestEnvironment::binDir() + u'/' + QLatin1String(bundle), path(QLatin1String(bundle)));
    }
    void storeOption(const QString &key, const QVariant &value)
    {
        QSettings().setValue(QStringLiteral("Options/") + key, value);
    }
};

TEST_F(StartupTest, MissingCorePluginEndsStartBeforeAnyWindowWithAMessage)
{
    CVelmoraMainApp app(m_folder.path());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.mainWindow(), nullptr);
    ASSERT_EQ(m_prompts.messageTexts().size(), 1);
    EXPECT_TRUE(m_prompts.messageTexts().first().contains(m_folder.filePath(QStringLiteral("libVelmoraCore.so"))));
    app.ExitInstance();
}

TEST_F(StartupTest, LowerCaseKoreanLoadsTheKoreanBundleAndKeepsTheStoredCase)
{
    storeOption(QStringLiteral("App.Language"), QStringLiteral("korean"));
    storeOption(QStringLiteral("App.RibbionRes"), 9999); // rewritten at every start
    CVelmoraMainApp app(m_folder.path());
    app.InitInstance();
    EXPECT_TRUE(app.isKorean());
    ASSERT_NE(app.plugins(), nullptr);
    EXPECT_TRUE(app.plugins()->GetAppImpl()->IsKoreanInterface()) << "the plug-in is told the same language";
    EXPECT_EQ(app.workspaceSection(), QStringLiteral("DriveWorkspace"));
    EXPECT_EQ(CAppOptions::GetInstance().GetOpt(QStringLiteral("App.RibbionRes"), 0), 1137u);
    // A text from the string table shows that the Korean bundle itself is in use, which the flags
    // above would not prove.
    EXPECT_EQ(Utils::LoadStringW(1134),
              QStringLiteral("시스템 개체 서비스를 시작할 수 없습니다. Torvane을 실행할 수 없습니다."));
    app.ExitInstance();
}

TEST_F(StartupTest, DefaultLanguageIsEnglish)
{
    CVelmoraMainApp app(m_folder.path());
    app.InitInstance();
    EXPECT_FALSE(app.isKorean());
    ASSERT_NE(app.plugins(), nullptr);
    EXPECT_FALSE(app.plugins()->GetAppImpl()->IsKoreanInterface());
    EXPECT_EQ(app.workspaceSection(), QStringLiteral("DriveWorkspace"));
    EXPECT_EQ(CAppOptions::GetInstance().GetOpt(QStringLiteral("App.RibbionRes"), 0), 1136u);
    app.ExitInstance();
}

TEST_F(StartupTest, RecentListExistsOnlyWhenMruIsPositive)
{
    struct Case
    {
        QVariant mru;
        int entries; // 0: no list
    };
    // A fresh profile gets the length that the options page shows.
    const Case cases[] = {{QVariant(), 4}, {0, 0}, {-1, 0}, {4, 4}, {12, 12}};
    for (const Case &c : cases) {
        // Removing the key first makes the round with the invalid QVariant a fresh profile:
        // nothing is stored for it, and the length of 4 has to come from the program.
        QSettings().remove(QStringLiteral("Options/App.MRU"));
        if (c.mru.isValid())
            storeOption(QStringLiteral("App.MRU"), c.mru);
        // Stored anew in each round, because ExitInstance of the round before writes the list
        // back.
        QSettings().setValue(QStringLiteral("Recent Project List/Project1"), QStringLiteral("/p/last.vmproj"));
        CVelmoraMainApp app(m_folder.path());
        app.InitInstance();
        if (c.entries == 0) {
            EXPECT_EQ(app.recentFileList(), nullptr) << c.mru.toString().toStdString();
        } else {
            ASSERT_NE(app.recentFileList(), nullptr);
            EXPECT_EQ(app.recentFileList()->GetSize(), c.entries);
            // The stored keys count from 1 and the list from 0, so Project1 comes back as entry 0.
            EXPECT_EQ((*app.recentFileList())[0], QStringLiteral("/p/last.vmproj"));
        }
        app.ExitInstance();
    }
}

TEST_F(StartupTest, ExitWritesTheRecentList)
{
    storeOption(QStringLiteral("App.MRU"), 4);
    CVelmoraMainApp app(m_folder.path());
    app.InitInstance();
    ASSERT_NE(app.recentFileList(), nullptr);
    app.recentFileList()->Add(QStringLiteral("/p/new.vmproj"));
    app.ExitInstance();
    // Add puts the newest path in front, so it lands in Project1. It is read after ExitInstance
    // because that call writes the list.
    EXPECT_EQ(QSettings().value(QStringLiteral("Recent Project List/Project1")).toString(),
              QStringLiteral("/p/new.vmproj"));
}

} // namespace
