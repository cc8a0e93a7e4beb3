#pragma once

#include "pellux/PelluxExport.h"

#include <QList>
#include <QString>

// The visual themes the user can choose from ("App.Theme"), by key.
class PELLUX_EXPORT CVisualThemeManager
{
public:
    struct Theme
    {
        QString key;         // stored in the options
        QString displayName; // shown in the options
        bool dark;
    };

    static CVisualThemeManager &GetInstance();

    const QList<Theme> &GetThemes() const { return m_themes; }
    // An unknown key selects the default theme "Blue"; returns the key in use.
    QString SetTheme(const QString &key);
    QString GetTheme() const { return m_current; }
    const Theme &GetCurrentTheme() const;

private:
    CVisualThemeManager();

    QList<Theme> m_themes;
    QString m_current;
};
