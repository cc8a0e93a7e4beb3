#pragma once

#include <QString>
#include <QStringList>

// The languages of the user interface, each with its resource bundle in the
// program folder.
namespace Languages {
// The Korean interface is chosen when the upper-case language is "KOREAN".
bool IsKorean(const QString &language);
// The bundle file of a language; English for every language but Korean.
QString BundleFileName(const QString &language);
// Appends, in order, each language ("English", "Korean") whose bundle lies in
// the program folder: a language without its bundle could not start.
void GetLanguageList(const QString &programFolder, QStringList &list);
} // namespace Languages
