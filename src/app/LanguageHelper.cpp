#include "app/LanguageHelper.h"

#include "framework/Languages.h"
#include "resource.h"

QStringList CLanguageHelper::Split(const QString &text, const QString &delimiters)
{
    QStringList pieces;
    QString piece;
    auto flush = [&] {
        // Only pieces empty before trimming are dropped: "a; ;b" keeps an empty middle.
        if (!piece.isEmpty())
            pieces.append(piece.trimmed());
        piece.clear();
    };
    for (const QChar c : text) {
        if (delimiters.contains(c))
            flush();
        else
            piece.append(c);
    }
    // The last piece has no delimiter after it and is added here: "a;b" would otherwise give just
    // "a".
    flush();
    return pieces;
}

bool CLanguageHelper::IsKorean(const QString &language)
{
    return Languages::IsKorean(language);
}

QString CLanguageHelper::WorkspaceSection()
{
    // The window's layout is the user's, whatever language it shows.
    return QStringLiteral("DriveWorkspace");
}

QString CLanguageHelper::BundleFileName(const QString &language)
{
    return Languages::BundleFileName(language);
}

quint32 CLanguageHelper::RibbonResource(const QString &language)
{
    // Any language but Korean gets the English ribbon.
    return IsKorean(language) ? IDR_RIBBON_KOREAN : IDR_RIBBON_ENGLISH;
}
