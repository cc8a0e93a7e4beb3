#pragma once

#include "pellux/PelluxExport.h"

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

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
    // Appends the display names of the themes, in order.
    void GetStyles(QStringList &names) const;
    // The display name of a style key, and the key of a display name; empty
    // when there is no such theme.
    QString GetStyleValue(const QString &key) const;
    QString GetStyleKey(const QString &displayName) const;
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
