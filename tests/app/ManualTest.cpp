/*
 * Checks which manual belongs to a language, how the program folder is cut from a file path, and
 * what the two help commands do with both. The path functions are tested directly; the commands
 * run through CAppCommands against the scripted prompts, which record the documents opened and the
 * messages shown. The language is read from CAppOptions when a command runs, so a test can change
 * it without a new application.
 */
#include "app/Manual.h"

#include "app/AppCommands.h"
#include "app/VelmoraMainApp.h"
#include "framework/AppOptionKeys.h"
#include "pellux/AppOptions.h"
#include "resource.h"
#include "support/PromptFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
const QString kFolder = QStringLiteral("/opt/Torvane Drives/Bin");

using ManualTest = PromptFixture;
} // namespace

TEST(ManualPathTest, KoreanInAnyLetterCaseChoosesTheKoreanManual)
{
    struct Case
    {
        const char16_t *language;
        const char16_t *file;
    };
    // The whole word decides, in any letter case. "Korea" and "korean " with a blank do not match,
    // and whatever does not match, the empty text included, gets the English manual.
    const Case cases[] = {
        {u"korean", u"Torvane_Manual_kor.pdf"},  {u"KOREAN", u"Torvane_Manual_kor.pdf"},
        {u"kOrEaN", u"Torvane_Manual_kor.pdf"},  {u"English", u"Torvane_Manual_Eng.pdf"},
        {u"", u"Torvane_Manual_Eng.pdf"},        {u"Korea", u"Torvane_Manual_Eng.pdf"},
        {u"korean ", u"Torvane_Manual_Eng.pdf"}, {u"Deutsch", u"Torvane_Manual_Eng.pdf"},
    };
    for (const Case &c : cases) {
        const QString language = QString::fromUtf16(c.language);
        EXPECT_EQ(ManualPath(kFolder, language), kFolder + QStringLiteral("/Help/") + QString::fromUtf16(c.file))
            << qPrintable(language);
    }
}

TEST(ModuleFolderTest, TheFolderKeepsItsLetterCaseAndNeedsAFolderPart)
{
    QString folder = QStringLiteral("untouched");
    EXPECT_TRUE(GetModuleFolder(QStringLiteral("/opt/Torvane/BIN/torvane"), folder));
    EXPECT_EQ(folder, QStringLiteral("/opt/Torvane/BIN"));
    // None of these has a folder part: in "/torvane" nothing stands before the slash. The function
    // then returns false and leaves the caller's text as it was.
    for (const QString &file : {QStringLiteral("torvane"), QStringLiteral("/torvane"), QString()}) {
        folder = QStringLiteral("untouched");
        EXPECT_FALSE(GetModuleFolder(file, folder)) << qPrintable(file);
        EXPECT_EQ(folder, QStringLiteral("untouched"));
    }
}

TEST(ModuleFolderTest, OnlyAnEmptyTextBecomesTheProgramFolder)
{
    EXPECT_EQ(GetModuleFolderIfEmpty(QString()), QCoreApplication::applicationDirPath());
    EXPECT_EQ(GetModuleFolderIfEmpty(kFolder), kFolder);
}

TEST_F(ManualTest, BothManualCommandsOpenTheManualOfTheLanguageAndSayNothing)
{
    CVelmoraMainApp app(QCoreApplication::applicationDirPath());
    CAppCommands commands(app);
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/Help/");
    for (const auto &[language, file] :
         {std::pair{u"korean", u"Torvane_Manual_kor.pdf"}, std::pair{u"English", u"Torvane_Manual_Eng.pdf"}}) {
        CAppOptions::GetInstance().Set(Opt::kLanguage, QString::fromUtf16(language));
        for (unsigned id : {unsigned(ID_HELP_MANUAL), unsigned(ID_HELP)}) {
            // The prompts collect what they are asked, so without this a second round would see
            // the document of the first one too.
            m_prompts.clear();
            ASSERT_TRUE(commands.OnCommand(id));
            EXPECT_EQ(m_prompts.openedDocuments(), QStringList{help + QString::fromUtf16(file)}) << id;
            EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
        }
    }
}

TEST_F(ManualTest, WithoutAProgramForPdfFilesTheManualsPlaceIsSaidAndItsFolderOffered)
{
    CVelmoraMainApp app(QCoreApplication::applicationDirPath());
    CAppCommands commands(app);
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/Help");
    const QString manual = help + QStringLiteral("/Torvane_Manual_Eng.pdf");
    CAppOptions::GetInstance().Set(Opt::kLanguage, QStringLiteral("English"));
    m_prompts.refuseDocuments(true);
    for (const int answer : {IPromptService::IdYes, IPromptService::IdNo}) {
        SCOPED_TRACE(answer);
        m_prompts.clear();
        // The answer is queued before the command, which asks its question while it runs.
        m_prompts.queueAnswer(answer);
        ASSERT_TRUE(commands.OnCommand(ID_HELP_MANUAL));
        ASSERT_EQ(m_prompts.messageTexts().size(), 1);
        EXPECT_TRUE(m_prompts.messageTexts().first().contains(manual));
        // The refused manual is recorded as well. Yes adds the Help folder after it, giving two
        // entries; No leaves the manual alone.
        EXPECT_EQ(m_prompts.openedDocuments(),
                  answer == IPromptService::IdYes ? (QStringList{manual, help}) : QStringList{manual});
    }
    m_prompts.refuseDocuments(false);
}
