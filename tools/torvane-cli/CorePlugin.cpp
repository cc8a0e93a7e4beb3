#include "CorePlugin.h"

#include "CliCommand.h"

namespace Cli {

CorePlugin::CorePlugin()
{
    m_manager.LoadCorePlugin();
    m_pDriveFactory = m_manager.GetDriveFactory();
    if (!m_pDriveFactory)
        err() << "torvane-cli: the core plug-in " << CApplicationManager::CorePluginPath()
              << " could not be loaded or offers no drive factory." << Qt::endl;
}

CorePlugin::~CorePlugin()
{
    m_manager.UnloadAll();
}

} // namespace Cli
