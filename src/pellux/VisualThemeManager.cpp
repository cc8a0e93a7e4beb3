/*
 * Builds a fixed set of colour themes and applies the chosen one to the whole application. The
 * palettes are computed once, when the single instance is made, while the display names are loaded
 * anew at each call. SetTheme only records a key; SelectTheme calls it and then changes the style
 * and palette, so it needs an existing QApplication.
 */
#include "pellux/VisualThemeManager.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
const QString kDefaultTheme = QStringLiteral("Blue");
// Native styles of some platforms ignore most palette roles; this one honours
// them all, which the dark theme needs.
const QString kPaletteStyle = QStringLiteral("Fusion");

// The colours a palette is derived from, as 0xAARRGGBB. The theme table fills them by position, so
// the field order matters.
struct ThemeColours
{
    QRgb window;
    QRgb base;
    QRgb text;
    QRgb button;
    QRgb highlight;
};

QPalette makePalette(const ThemeColours &c, bool dark)
{
    const QColor text(c.text);
    const QColor base(c.base);
    // This constructor works out the remaining roles from the button and window colours; the calls
    // below then replace those that need a set colour.
    QPalette palette(QColor(c.button), QColor(c.window));
    palette.setColor(QPalette::Base, base);
    // A slight shift for alternate rows: a white base drops from 255 to about 245, a dark base of
    // 30 rises to about 34.
    palette.setColor(QPalette::AlternateBase, dark ? base.lighter(115) : base.darker(104));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(c.button));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, dark ? QColor(c.highlight).lighter(140) : QColor(c.highlight));
    palette.setColor(QPalette::BrightText, dark ? Qt::black : Qt::white);
    // Muted text moves towards the background: 240 falls to about 141 in the dark theme, 30 rises
    // to 90 in the "Blue" one.
    const QColor muted = dark ? text.darker(170) : text.lighter(300);
    palette.setColor(QPalette::PlaceholderText, muted);
    // Must follow the calls above, which set a role for all colour groups and would overwrite the
    // disabled colours.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    return palette;
}

CVisualThemeManager::Theme makeTheme(const QString &key, unsigned nameId, bool dark, const ThemeColours &colours)
{
    return {key, nameId, dark, makePalette(colours, dark)};
}
} // namespace

QString CVisualThemeManager::Theme::displayName() const
{
    return Utils::LoadStringW(displayNameId);
}

CVisualThemeManager &CVisualThemeManager::GetInstance()
{
    static CVisualThemeManager instance;
    return instance;
}

// The table order is the order in which GetStyles lists the themes, and the first entry is
// GetCurrentTheme's fallback.
CVisualThemeManager::CVisualThemeManager()
    : m_themes{
          makeTheme(kDefaultTheme, IDS_THEME_BLUE, false,
                    {0xFFDCE6F4, 0xFFFFFFFF, 0xFF1E1E1E, 0xFFE9F0F9, 0xFF2B579A}),
          makeTheme(QStringLiteral("Silver"), IDS_THEME_SILVER, false,
                    {0xFFE9EAEC, 0xFFFFFFFF, 0xFF202020, 0xFFF3F3F4, 0xFF5B6B7F}),
          makeTheme(QStringLiteral("Aqua"), IDS_THEME_AQUA, false,
                    {0xFFDDF0F2, 0xFFFFFFFF, 0xFF102A30, 0xFFEAF6F7, 0xFF0E7C8A}),
          makeTheme(QStringLiteral("Black"), IDS_THEME_BLACK, true,
                    {0xFF2D2D30, 0xFF1E1E1E, 0xFFF0F0F0, 0xFF3C3C40, 0xFF2F6BC0}),
      },
      m_current(kDefaultTheme)
{
}

void CVisualThemeManager::GetStyles(QStringList &names) const
{
    // Appends without clearing, so names already in the list stay in front.
    for (const Theme &theme : m_themes)
        names.append(theme.displayName());
}

QString CVisualThemeManager::GetStyleValue(const QString &key) const
{
    for (const Theme &theme : m_themes) {
        if (theme.key == key)
            return theme.displayName();
    }
    return {};
}

QString CVisualThemeManager::GetStyleKey(const QString &displayName) const
{
    for (const Theme &theme : m_themes) {
        if (theme.displayName() == displayName)
            return theme.key;
    }
    // An empty key matches no theme, so passing it on to SetTheme selects the default.
    return {};
}

QString CVisualThemeManager::SetTheme(const QString &key)
{
    // An unknown key therefore ends at the default, not at the theme used before.
    m_current = kDefaultTheme;
    for (const Theme &theme : m_themes) {
        if (theme.key == key)
            m_current = key;
    }
    return m_current;
}

QString CVisualThemeManager::SelectTheme(const QString &key)
{
    SetTheme(key);
    // Setting a style makes Qt polish the widgets again, so it is skipped when the style is
    // already in use. Style names are compared without regard to case.
    if (QApplication::style()->name().compare(kPaletteStyle, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(kPaletteStyle));
    QApplication::setPalette(GetCurrentTheme().palette);
    return m_current;
}

const CVisualThemeManager::Theme &CVisualThemeManager::GetCurrentTheme() const
{
    for (const Theme &theme : m_themes) {
        if (theme.key == m_current)
            return theme;
    }
    // Keeps the returned reference valid if no key matches; it relies on the table never being
    // empty.
    return m_themes.front();
}
