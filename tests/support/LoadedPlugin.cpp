#include "support/LoadedPlugin.h"

#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "project/PluginFileWriter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// Loads the plug-in before the first test and releases it after the last,
// while the application object still exists.
class PluginEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LoadedPlugin::manager().GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
        LoadedPlugin::manager().LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    }
    void TearDown() override { LoadedPlugin::manager().UnloadAll(); }
};

[[maybe_unused]] ::testing::Environment *const g_plugin = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);
} // namespace

namespace LoadedPlugin {

CApplicationManager &manager()
{
    static CApplicationManager plugins;
    return plugins;
}

ProjectLinks projectLinks()
{
    return ProjectLinks::FromFactory(manager().GetDriveFactory(), {});
}

} // namespace LoadedPlugin
