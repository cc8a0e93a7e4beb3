#pragma once

#include <QString>

namespace PluginFolder {
// The folder that holds the plug-in's own library file, found from the
// library itself: never the working directory or a search path.
QString LibraryFolder();
// The plug-in's string tables shipped beside the library, one folder per language.
QString StringFolder();
} // namespace PluginFolder
