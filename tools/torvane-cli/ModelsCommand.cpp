#include "tools/torvane-cli/CliCommand.h"

#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IModelCatalog.h"

namespace {
int runModels(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::usageError(kModelsCommand);
    CApplicationManager &manager = CApplicationManager::GetInstance();
    manager.LoadCorePlugin();
    IAppFactory *factory = manager.FindFactory(QString::fromUtf16(kDriveFactoryName));
    IModelCatalog *catalog = factory ? factory->GetModelCatalog() : nullptr;
    if (!catalog) {
        Cli::err() << "torvane-cli: the core plug-in " << CApplicationManager::CorePluginPath()
                   << " could not be loaded or offers no drive factory." << Qt::endl;
        manager.UnloadAll();
        return Cli::kFailure;
    }
    for (int i = 0; i < catalog->GetCount(); ++i) {
        if (const IModelDescription *model = catalog->GetAt(i))
            Cli::out() << model->GetModel() << ' ' << model->GetVersion() << '\n';
    }
    Cli::out().flush();
    manager.UnloadAll();
    return Cli::kSuccess;
}
} // namespace

const CliCommand kModelsCommand = {"models", "", "Prints the drive models of the core plug-in, one \"MODEL VERSION\" per line.",
                                   runModels};
