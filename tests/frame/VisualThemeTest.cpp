/*
 * Checks the themes against the running QApplication: which theme a stored option selects, whether
 * the palettes are readable, and what a selection does to the application's style and colours. The
 * theme manager and the options are singletons, so a selection or a stored value outlives the test
 * that made it. The fixture therefore goes back to Blue after each test, and the options test
 * clears the store itself. Tests of the palettes read the theme list and select nothing, while
 * those of style and icons select a theme first and then ask QApplication.
 */
#include "pellux/AppOptions.h"
#include "pellux/VisualThemeManager.h"
#include "support/Contrast.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
class VisualThemeTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops on Black does not leave its dark
    // palette to the next one.
    void TearDown() override { m_themes.SelectTheme(QStringLiteral("Blue")); }

    // What the main frame does at start.
    QString selectStartupTheme()
    {
        return m_themes.SelectTheme(
            CAppOptions::GetInstance().GetOptStr(QStringLiteral("App.Theme"), QStringLiteral("Blue")));
    }

    CVisualThemeManager &m_themes = CVisualThemeManager::GetInstance();
};

TEST_F(VisualThemeTest, StartupThemeComesFromTheOptions)
{
    struct Case
    {
        const char16_t *stored; // null: no value stored
        const char16_t *selected;
    };
    // Keys match by case: "black" is not "Black" and ends at Blue, as do an unknown key and an
    // empty one.
    const Case cases[] = {{nullptr, u"Blue"},   {u"Black", u"Black"}, {u"Aqua", u"Aqua"},
                          {u"Purple", u"Blue"}, {u"black", u"Blue"},  {u"", u"Blue"}};
    CAppOptions &options = CAppOptions::GetInstance();
    for (const Case &c : cases) {
        // Drops the value of the case before, so that a null really means that nothing is stored.
        options.Clear();
        if (c.stored)
            options.SetOptStr(QStringLiteral("App.Theme"), QString::fromUtf16(c.stored));
        const QString selected = QString::fromUtf16(c.selected);
        SCOPED_TRACE(selected.toStdString());
        EXPECT_EQ(selectStartupTheme(), selected);
        EXPECT_EQ(m_themes.GetTheme(), selected);
        // The returned key and GetTheme() could agree while the application still showed the old
        // colours, so the live palette is compared too.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window),
                  m_themes.GetCurrentTheme().palette.color(QPalette::Window));
    }
    options.Clear();
}

TEST_F(VisualThemeTest, ThemesDifferAndOneIsDark)
{
    // A set drops duplicates, so a size equal to the number of themes shows that no two share a
    // key or a window colour.
    QSet<QString> keys;
    QSet<QRgb> windows;
    int dark = 0;
    for (const CVisualThemeManager::Theme &theme : m_themes.GetThemes()) {
        keys.insert(theme.key);
        windows.insert(theme.palette.color(QPalette::Window).rgb());
        const bool darkWindow = theme.palette.color(QPalette::Window).lightness() < 128;
        EXPECT_EQ(darkWindow, theme.dark) << theme.key.toStdString();
        // Text must stand out from its background in every theme.
        const int contrast = std::abs(theme.palette.color(QPalette::Text).lightness()
                                      - theme.palette.color(QPalette::Base).lightness());
        // Lightness runs from 0 to 255. Black on white differs by 255 and passes; a grey of 128 on
        // white differs by 127 and fails.
        EXPECT_GT(contrast, 150) << theme.key.toStdString();
        dark += theme.dark ? 1 : 0;
    }
    EXPECT_GE(m_themes.GetThemes().size(), 4);
    EXPECT_EQ(keys.size(), m_themes.GetThemes().size());
    EXPECT_EQ(windows.size(), m_themes.GetThemes().size());
    EXPECT_GE(dark, 1);
    EXPECT_TRUE(keys.contains(QStringLiteral("Blue")));
}

TEST_F(VisualThemeTest, EveryThemesTextsMeetTheContrastOfLevelAA)
{
    const struct
    {
        QPalette::ColorRole text;
        QPalette::ColorRole ground;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button},       {QPalette::PlaceholderText, QPalette::Base},
                 {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::HighlightedText, QPalette::Highlight}};
    for (const CVisualThemeManager::Theme &theme : CVisualThemeManager::GetInstance().GetThemes()) {
        for (const auto &pair : pairs) {
            SCOPED_TRACE(theme.key.toStdString() + ' ' + std::to_string(pair.text));
            EXPECT_GE(ContrastRatio(theme.palette.color(pair.text), theme.palette.color(pair.ground)), kContrastAA);
        }
    }
}

TEST_F(VisualThemeTest, SelectingUsesAStyleThatHonoursPalettes)
{
    m_themes.SelectTheme(QStringLiteral("Black"));
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
}

TEST_F(VisualThemeTest, PaneButtonsStandOutOnTheDarkTheme)
{
    // The lightest pixel that the pane's close button draws.
    const auto lightest = [] {
        // The icon comes from the style in force at the time of the call, so the lambda must run
        // after SelectTheme.
        const QImage image = QApplication::style()->standardIcon(QStyle::SP_DockWidgetCloseButton).pixmap(16).toImage();
        int best = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels that are at least about half transparent are left out, as a light colour
                // there would hardly show.
                if (image.pixelColor(x, y).alpha() > 128)
                    best = std::max(best, image.pixelColor(x, y).lightness());
            }
        }
        return best;
    };
    m_themes.SelectTheme(QStringLiteral("Black"));
    const int dark = QApplication::palette().color(QPalette::Window).lightness();
    EXPECT_GT(lightest() - dark, 100) << "readable on the dark window colour";
    m_themes.SelectTheme(QStringLiteral("Blue"));
    // On the light theme the demand turns round: even the lightest pixel must be darker than the
    // window.
    EXPECT_LT(lightest(), QApplication::palette().color(QPalette::Window).lightness());
}
} // namespace
