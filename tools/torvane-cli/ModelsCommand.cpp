/*
 * Loads the core plug-in and prints each model in its catalog; a missing factory or catalog ends
 * the command with a failure.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "host/IAppFactory.h"
#include "host/IModelCatalog.h"
#include "tools/torvane-cli/CorePlugin.h"

namespace {
int runModels(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::usageError(kModelsCommand);
    // Has to stay alive through the loop, since the catalog comes from the plug-in.
    const Cli::CorePlugin plugin;
    IAppFactory *factory = plugin.driveFactory();
    IModelCatalog *catalog = factory ? factory->GetModelCatalog() : nullptr;
    if (!catalog)
        return Cli::kFailure;
    for (int i = 0; i < catalog->GetCount(); ++i) {
        // An index without a description is skipped and does not end the list.
        if (const IModelDescription *model = catalog->GetAt(i))
            Cli::out() << model->GetModel() << ' ' << model->GetVersion() << '\n';
    }
    Cli::out().flush();
    return Cli::kSuccess;
}
} // namespace

const CliCommand kModelsCommand = {"models", "",
                                   "Prints the drive models of the core plug-in, one \"MODEL VERSION\" per line.",
                                   runModels};
