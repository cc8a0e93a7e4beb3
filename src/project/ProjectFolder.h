#pragma once

#include <QString>

// Where new projects go. A folder that the options leave empty or relative
// would otherwise depend on the folder the program was started in.
namespace ProjectFolder {
// "Torvane Projects" in the user's documents folder, made when first asked for.
QString defaultRoot();
// The folder as it is when absolute; below defaultRoot() when empty or
// relative. An empty folder gives the root with a separator at its end.
QString resolve(const QString &folder);
} // namespace ProjectFolder
