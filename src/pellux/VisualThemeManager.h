#pragma once

#include "pellux/PelluxExport.h"

#include <QList>
#include <QPalette>
#include <QString>

// The visual themes the user can choose from ("App.Theme"), by key, each with
// the palette that the application's windows take when it is selected.
class PELLUX_EXPORT CVisualThemeManager
{
public:
    struct Theme
    {
        QString key;            // stored in the options
        unsigned displayNameId; // string shown in the options
        bool dark;
        QPalette palette;

        QString displayName() const;
    };

    static CVisualThemeManager &GetInstance();

    const QList<Theme> &GetThemes() const { return m_themes; }
    // An unknown key selects the default theme "Blue"; returns the key in use.
    QString SetTheme(const QString &key);
    // SetTheme, then gives the whole application the theme's palette.
    QString SelectTheme(const QString &key);
    QString GetTheme() const { return m_current; }
    const Theme &GetCurrentTheme() const;

private:
    CVisualThemeManager();

    QList<Theme> m_themes;
    QString m_current;
};
