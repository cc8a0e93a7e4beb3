/*
 * Loads the core plug-in for the life of an object and finds its drive factory, with one
 * process-wide path behind the constructor, Path and LoadModels, so SetPath must run before them
 * to have an effect.
 */
#include "tools/torvane-cli/CorePlugin.h"

#include "host/AppImpl.h"
#include "model/ModelCatalog.h"
#include "project/PluginFileWriter.h"
#include "tools/torvane-cli/CliCommand.h"

#include <QFileInfo>

namespace {
QString &pluginPath()
{
    static QString path = CApplicationManager::CorePluginPath();
    return path;
}
} // namespace

namespace Cli {

void CorePlugin::SetPath(const QString &path)
{
    pluginPath() = path;
}

QString CorePlugin::Path()
{
    return pluginPath();
}

void CorePlugin::LoadModels(CModelCatalog &catalog)
{
    catalog.LoadFolders(CModelCatalog::StandardFolders(QFileInfo(pluginPath()).absolutePath()));
}

CorePlugin::CorePlugin()
{
    // Set before the plug-in is loaded, so that the writer is in place for whatever the plug-in
    // does while loading.
    m_manager.GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
    m_manager.LoadPlugin(pluginPath());
    m_pDriveFactory = m_manager.GetDriveFactory();
    if (!m_pDriveFactory)
        err() << "torvane-cli: the core plug-in " << pluginPath() << " could not be loaded or offers no drive factory."
              << Qt::endl;
}

CorePlugin::~CorePlugin()
{
    m_manager.UnloadAll();
}

} // namespace Cli
