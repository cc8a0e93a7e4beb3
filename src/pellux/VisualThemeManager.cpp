#include "pellux/VisualThemeManager.h"

namespace {
const QString kDefaultTheme = QStringLiteral("Blue");
}

CVisualThemeManager &CVisualThemeManager::GetInstance()
{
    static CVisualThemeManager instance;
    return instance;
}

CVisualThemeManager::CVisualThemeManager()
    : m_themes{
          {kDefaultTheme, QStringLiteral("Office Blue"), false},
          {QStringLiteral("Silver"), QStringLiteral("Office Silver"), false},
          {QStringLiteral("Aqua"), QStringLiteral("Aqua"), false},
          {QStringLiteral("Black"), QStringLiteral("Office Black"), true},
      },
      m_current(kDefaultTheme)
{
}

QString CVisualThemeManager::SetTheme(const QString &key)
{
    m_current = kDefaultTheme;
    for (const Theme &theme : m_themes) {
        if (theme.key == key)
            m_current = key;
    }
    return m_current;
}

const CVisualThemeManager::Theme &CVisualThemeManager::GetCurrentTheme() const
{
    for (const Theme &theme : m_themes) {
        if (theme.key == m_current)
            return theme;
    }
    return m_themes.front();
}
