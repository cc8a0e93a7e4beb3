/*
 * Drives the general options page through its theme and language selectors and checks what OK does
 * with them. A test first fills the option store, then makes the page, because the page's
 * constructor reads the store into the selectors. Results are read back from the store, from the
 * theme manager singleton and from the recorded prompt texts. The language tests also follow a
 * choice across a refused OK and across a sheet that is closed and made again.
 */
#include "options/GeneralOptionPage.h"

#include "OptionsTestSupport.h"
#include "framework/AppOptionKeys.h"
#include "pellux/VisualThemeManager.h"
#include "resource.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QPalette>

#include <gtest/gtest.h>

namespace {
const QString kLanguageMessage = QStringLiteral("The new language takes effect the next time Torvane starts.");

class GeneralOptionPageTest : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // The theme manager outlives a test, so a theme selected by one test would leak into the
        // next. The name is kept here and selected again in TearDown.
        m_previousTheme = CVisualThemeManager::GetInstance().GetTheme();
    }
    void TearDown() override
    {
        CVisualThemeManager::GetInstance().SelectTheme(m_previousTheme);
        OptionsFixture::TearDown();
    }
    // addPage makes the sheet on first use and passes it as the last constructor argument, after
    // the folder given here.
    CGeneralOptionPage *makePage() { return addPage<CGeneralOptionPage>(TestEnvironment::binDir()); }
    // Controls carry their resource id, written in decimal, as object name. The result is null
    // when no combo box has that name.
    static QComboBox *combo(QWidget *page, int id) { return page->findChild<QComboBox *>(QString::number(id)); }
    static QComboBox *themes(QWidget *page) { return combo(page, IDC_OPTIONS_THEME); }
    static QComboBox *languages(QWidget *page) { return combo(page, IDC_OPTIONS_LANGUAGE); }
    // Compares the whole text, so other prompts do not count. The number grows over a test, as
    // nothing here clears the prompts.
    int languageMessages() const { return int(m_prompts.messageTexts().count(kLanguageMessage)); }

    QString m_previousTheme;
};

TEST_F(GeneralOptionPageTest, TheThemeManagerNamesItsStylesBothWays)
{
    const CVisualThemeManager &manager = CVisualThemeManager::GetInstance();
    // GetStyles appends to the list it is given; the entry put in first must still lead it.
    QStringList names{QStringLiteral("before")};
    manager.GetStyles(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("before"), QStringLiteral("Blue"), QStringLiteral("Silver"),
                                  QStringLiteral("Aqua"), QStringLiteral("Black")}));
    for (const CVisualThemeManager::Theme &theme : manager.GetThemes()) {
        // Key to value and back must give the same key. An unknown name gives an empty string in
        // both directions, not some default theme.
        EXPECT_EQ(manager.GetStyleKey(manager.GetStyleValue(theme.key)), theme.key);
    }
    EXPECT_EQ(manager.GetStyleValue(QStringLiteral("Pink")), QString());
    EXPECT_EQ(manager.GetStyleKey(QStringLiteral("Pink")), QString());
}

TEST_F(GeneralOptionPageTest, TheSelectorsShowTheStoredThemeAndLanguage)
{
    const struct
    {
        const char *theme; // null: none stored
        const char *language;
        // Position in the order Blue, Silver, Aqua, Black: "Aqua" is 2, and nothing stored gives
        // Blue at 0. A name the list lacks gives -1, no selection.
        int themeIndex;
        // "korean" still finds its entry, so the match ignores case; "Klingon" leaves the selector
        // without a text.
        QString languageShown;
    } cases[] = {
        {nullptr, nullptr, 0, QStringLiteral("English")},
        {"Black", "Korean", 3, QStringLiteral("한국어")},
        {"Aqua", "korean", 2, QStringLiteral("한국어")},
        {"Pink", "Klingon", -1, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.theme ? c.theme : "none");
        // The store is shared by all rows of the table, so without this the values of the previous
        // row would still be there.
        CAppOptions::GetInstance().Clear();
        if (c.theme) {
            CAppOptions::GetInstance().Set(Opt::kTheme, QString::fromLatin1(c.theme));
            CAppOptions::GetInstance().Set(Opt::kLanguage, QString::fromLatin1(c.language));
        }
        CGeneralOptionPage page(TestEnvironment::binDir());
        EXPECT_EQ(themes(&page)->count(), 4);
        EXPECT_EQ(themes(&page)->currentIndex(), c.themeIndex);
        EXPECT_EQ(languages(&page)->currentText(), c.languageShown);
        EXPECT_EQ(languages(&page)->count(), 2) << "English and Korean, whose bundles the build has";
        // Each language names itself, whatever the interface's language.
        EXPECT_EQ(languages(&page)->itemText(0), QStringLiteral("English"));
        EXPECT_EQ(languages(&page)->itemText(1), QStringLiteral("한국어"));
    }
}

TEST_F(GeneralOptionPageTest, OkWithoutAChangeSelectsTheCurrentThemeAgainWithoutALanguageMessage)
{
    CAppOptions::GetInstance().Set(Opt::kTheme, QStringLiteral("Silver"));
    makePage();
    // Something else took the application's palette meanwhile.
    CVisualThemeManager::GetInstance().SelectTheme(QStringLiteral("Black"));
    EXPECT_TRUE(pressOk());
    // OK selects the page's theme even when its selector was not touched, so Silver displaces
    // Black.
    EXPECT_EQ(CVisualThemeManager::GetInstance().GetTheme(), QStringLiteral("Silver"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              CVisualThemeManager::GetInstance().GetCurrentTheme().palette.color(QPalette::Window));
    EXPECT_EQ(CAppOptions::GetInstance().Get(Opt::kTheme), QStringLiteral("Silver"));
    EXPECT_EQ(languageMessages(), 0);
    EXPECT_EQ(CAppOptions::GetInstance().Get(Opt::kSetLanguage), QString());
}

TEST_F(GeneralOptionPageTest, AChosenThemeIsStoredAndTheApplicationTakesItsPaletteAtOnce)
{
    CGeneralOptionPage *page = makePage();
    themes(page)->setCurrentText(QStringLiteral("Black"));
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(CAppOptions::GetInstance().Get(Opt::kTheme), QStringLiteral("Black"));
    const QColor dark = CVisualThemeManager::GetInstance().GetCurrentTheme().palette.color(QPalette::Window);
    // Widgets follow the application's palette from the event loop on.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark);
}

TEST_F(GeneralOptionPageTest, AStoredThemeThatTheListLacksStaysAsItIs)
{
    CAppOptions::GetInstance().Set(Opt::kTheme, QStringLiteral("Pink"));
    makePage();
    // With "Pink" stored the selector stands at -1. OK then has no choice to write and must not
    // replace the name by an empty one.
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(CAppOptions::GetInstance().Get(Opt::kTheme), QStringLiteral("Pink"));
}

TEST_F(GeneralOptionPageTest, ANewLanguageWaitsForTheNextStartAndIsAnnouncedOncePerChoice)
{
    CAppOptions &options = CAppOptions::GetInstance();
    RecordingPage *refusing = nullptr;
    CGeneralOptionPage *page = makePage();
    // This page turns down OK after the language page has already applied, which keeps the sheet
    // open and lets one choice be applied repeatedly.
    refusing = addPage<RecordingPage>(QStringLiteral("Refusing"));
    refusing->accepts = false;
    open();
    sheet().SetActivePage(1);
    languages(page)->setCurrentText(QStringLiteral("한국어"));
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(languageMessages(), 1);
    EXPECT_FALSE(pressOk()) << "the same choice again in the same sheet";
    EXPECT_EQ(languageMessages(), 1);
    refusing->accepts = true;
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(languageMessages(), 1);
    // The choice goes into a separate option for the next start, while the option for the running
    // language stays as it was.
    EXPECT_EQ(options.Get(Opt::kSetLanguage), QStringLiteral("Korean"));
    EXPECT_EQ(options.Get(Opt::kLanguage), QStringLiteral("English")) << "only read";

    // Reopened before the next start: the current language, and a change again.
    m_sheet.reset();
    // The old sheet is gone, so this makes a new sheet and a new page that has announced nothing
    // yet. It shows the running English, not the pending Korean, so choosing Korean is announced
    // again.
    page = makePage();
    EXPECT_EQ(languages(page)->currentText(), QStringLiteral("English"));
    languages(page)->setCurrentText(QStringLiteral("한국어"));
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(languageMessages(), 2);

    // Back to the current language: nothing is pending any more, and nothing is said.
    m_sheet.reset();
    makePage();
    // The page opened on English, so an untouched OK clears the pending Korean.
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(languageMessages(), 2);
    EXPECT_EQ(options.Get(Opt::kSetLanguage), QString());
}
} // namespace
