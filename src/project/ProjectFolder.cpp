#include "project/ProjectFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// Not translated: switching the language must not move the projects.
const QString kRootName = QStringLiteral("Torvane Projects");
} // namespace

QString ProjectFolder::defaultRoot()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString root = QDir(documents).filePath(kRootName);
    // A failure shows when the project file is prepared there.
    QDir().mkpath(root);
    return QDir::toNativeSeparators(root);
}

QString ProjectFolder::resolve(const QString &folder)
{
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        return folder;
    return defaultRoot() + QDir::separator() + folder;
}
