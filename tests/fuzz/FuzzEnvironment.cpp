#include "FuzzEnvironment.h"

#include "FuzzFolder.h"

#include "host/ApplicationManager.h"
#include "pellux/Utils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QSettings>

#include <cstdlib>

namespace {
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

void setPrivateEnvironment(const QString &root)
{
    for (const char *name : {"config", "runtime"})
        QDir(root).mkpath(QLatin1String(name));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // New projects without a folder of their own go below the home folder.
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + QStringLiteral("/config"));
}
} // namespace

namespace FuzzEnvironment {

void startApplication()
{
    static int argc = 1;
    static char name[] = "torvane-fuzz";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler(dropMessage);
    setPrivateEnvironment(FuzzFolder::path() + QStringLiteral("/home"));
    static QApplication application(argc, argv);
    QResource::registerResource(QStringLiteral(TORVANE_BIN_DIR "/MainRes.rcc"));
    Utils::ReloadStrings();
}

CApplicationManager &loadPlugin()
{
    static CApplicationManager plugins;
    plugins.LoadPlugin(QStringLiteral(TORVANE_BIN_DIR "/libVelmoraCore.so"));
    if (!plugins.GetDriveFactory())
        std::abort();
    // The plug-in leaves the host's registries at exit, before the statics
    // that it made during its loading are gone, as the program unloads it
    // before it ends.
    std::atexit([] { plugins.UnloadAll(); });
    return plugins;
}

} // namespace FuzzEnvironment
