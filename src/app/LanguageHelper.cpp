#include "app/LanguageHelper.h"

#include "resource.h"

void CLanguageHelper::GetLanguageList(QStringList &list)
{
    list.append(Split(QStringLiteral("English"), QStringLiteral(";")));
}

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
    flush();
    return pieces;
}

bool CLanguageHelper::IsKorean(const QString &language)
{
    return language.toUpper() == QStringLiteral("KOREAN");
}

QString CLanguageHelper::WorkspaceSection(const QString &language)
{
    return QStringLiteral("DriveWorkspace#") + language;
}

QString CLanguageHelper::BundleFileName(const QString &language)
{
    return IsKorean(language) ? QStringLiteral("MainRes_Kor.rcc") : QStringLiteral("MainRes.rcc");
}

quint32 CLanguageHelper::RibbonResource(const QString &language)
{
    return IsKorean(language) ? IDR_RIBBON_KOREAN : IDR_RIBBON_ENGLISH;
}
