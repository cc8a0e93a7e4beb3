#pragma once

#include "pellux/PelluxExport.h"

#include <QMap>
#include <QString>

namespace Utils {

// A string of the loaded language bundle by its numeric ID; the empty text
// (and a log line) when the bundle has no such string.
PELLUX_EXPORT QString LoadStringW(unsigned id);

// Reads the string table again from the folder "<root>/strings" of the
// registered resources; call after a bundle was registered.
PELLUX_EXPORT void ReloadStrings(const QString &root = QStringLiteral(":"));

// Parses every "*.txt" string file of a folder: lines "ID<TAB>text", '#'
// comments, escapes \n \t \\. Later files win on a repeated ID.
PELLUX_EXPORT QMap<unsigned, QString> ReadStringTable(const QString &folder);

} // namespace Utils
