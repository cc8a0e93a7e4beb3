// The library's one export: the host looks it up by name once the library is loaded.
#include "PluginFolder.h"
#include "VelmoraAppFactory.h"

extern "C" __attribute__((visibility("default"))) IAppFactory *gFnGetAppFactory()
{
    return new CVelmoraAppFactory(CModelCatalog::StandardFolders(PluginFolder::LibraryFolder()),
                                  PluginFolder::StringFolder());
}
