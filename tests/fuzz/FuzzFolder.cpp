#include "FuzzFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#include <unistd.h>

namespace FuzzFolder {

const QString &path()
{
    static const QString folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath();
        const QString dir = base + QStringLiteral("/torvane-fuzz-") + QString::number(::getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    // Registered before anything that uses the folder, so it runs after them.
    [[maybe_unused]] static const int removal = std::atexit([] { QDir(path()).removeRecursively(); });
    return folder;
}

} // namespace FuzzFolder
