#pragma once

#include "framework/ScriptedPromptService.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/CorePlugin.h"

#include <memory>
#include <vector>

class IItem;

namespace Cli {

// Opens project files for reading with the real plug-in, as the compare
// dialog opens its right side: no event channel, tree or dialogs. Messages
// the project would show go to standard error.
class ProjectReader
{
public:
    ProjectReader();
    ~ProjectReader();
    ProjectReader(const ProjectReader &) = delete;
    ProjectReader &operator=(const ProjectReader &) = delete;

    // Null after a message when the file holds no project that can be read.
    // The project must go before this reader, whose plug-in made its items.
    std::unique_ptr<CINV_Project> open(const QString &file);
    // The drive of that name, or the project item for an empty name; null
    // after a message when there is no such drive.
    static IItem *find(const CINV_Project &project, const QString &drive, const QString &file);
    // Saves the project in place through the program's own Save, its
    // messages on standard error. The exit code.
    int save(CINV_Project &project);
    // Every drive of the project, in the tree's order.
    static std::vector<IItem *> drives(const CINV_Project &project);
    // The plug-in's drive factory; null after a message.
    IAppFactory *factory() const { return m_plugin.driveFactory(); }
    // What the project and its drives showed since the last call.
    QStringList takeMessages();
    // The prompts of the project and its drives, scripted.
    CScriptedPromptService &prompts() { return m_prompts; }

private:
    CScriptedPromptService m_prompts;
    CorePlugin m_plugin;
};

} // namespace Cli
