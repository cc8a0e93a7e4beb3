#pragma once

#include <QString>
#include <QStringList>

class CLanguageHelper
{
public:
    // Cuts the text at every delimiter character, drops empty pieces and
    // trims blanks from each piece; the order stays.
    static QStringList Split(const QString &text, const QString &delimiters);

    // The Korean interface is chosen when the upper-case language is "KOREAN".
    static bool IsKorean(const QString &language);
    // The profile section of the window's layout, one for every language.
    static QString WorkspaceSection();
    // The bundle file and ribbon definition of a language.
    static QString BundleFileName(const QString &language);
    static quint32 RibbonResource(const QString &language);
};
