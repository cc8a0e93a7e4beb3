#pragma once

#include <QMap>
#include <QString>

// The string table of the registered language bundle. The framework keeps it,
// so that every layer above (Pellux, the plug-in, the shell) reads one copy.
namespace Utils {

// A string of the loaded language bundle by its numeric ID; the empty text
// (and a log line) when the bundle has no such string.
QString LoadStringW(unsigned id);

// Reads the string table again from the folder "<root>/strings" of the
// registered resources; call after a bundle was registered.
void ReloadStrings(const QString &root = QStringLiteral(":"));

// Parses every "*.txt" string file of a folder: lines "ID<TAB>text", '#'
// comments, escapes \n \t \\. Later files win on a repeated ID.
QMap<unsigned, QString> ReadStringTable(const QString &folder);

} // namespace Utils
