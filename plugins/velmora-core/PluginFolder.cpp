/*
 * Finds folders relative to the plug-in's own binary by asking the dynamic loader which file an
 * address in it belongs to. When that fails, the empty result is passed on.
 */
#include "PluginFolder.h"

#include "model/PluginLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace PluginFolder {

QString LibraryFolder()
{
    Dl_info info{};
    // Any address inside this library names its file.
    if (!dladdr(reinterpret_cast<const void *>(&LibraryFolder), &info) || !info.dli_fname) {
        qCWarning(lcVelmora) << "cannot tell where the plug-in library lies";
        return {};
    }
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

namespace {
QString besideLibrary(const QString &name)
{
    const QString folder = LibraryFolder();
    // QDir takes an empty path as the working directory, so the empty case is kept apart.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}
} // namespace

QString StringFolder()
{
    return besideLibrary(QStringLiteral("velmora-strings"));
}

} // namespace PluginFolder
