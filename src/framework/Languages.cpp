/*
 * Maps a language to its resource bundle and lists the languages whose bundle file is present in a
 * folder.
 */
#include "framework/Languages.h"

#include <QDir>
#include <QFileInfo>

namespace Languages {

bool IsKorean(const QString &language)
{
    return language.toUpper() == QStringLiteral("KOREAN");
}

QString BundleFileName(const QString &language)
{
    return IsKorean(language) ? QStringLiteral("MainRes_Kor.rcc") : QStringLiteral("MainRes.rcc");
}

void GetLanguageList(const QString &programFolder, QStringList &list)
{
    for (const QString &language : {QStringLiteral("English"), QStringLiteral("Korean")}) {
        // isFile() is false for a missing path and also for a folder of that name.
        if (QFileInfo(QDir(programFolder).filePath(BundleFileName(language))).isFile())
            list.append(language);
    }
}

} // namespace Languages
