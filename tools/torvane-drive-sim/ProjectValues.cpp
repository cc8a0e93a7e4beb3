/*
 * Reads one drive out of a project file into a plain DriveDumpContent. ReadProjectDrive() loads
 * the core plug-in, and readDrive() opens the project with its factory, looks up the drive and
 * copies its values. The lifetimes are nested: the project lives inside readDrive(), the plug-in
 * around it, and only the copied content leaves. A failure gives nullopt and a text in error.
 */
#include "ProjectValues.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"

#include <QFileInfo>

#include <memory>

namespace {
// Children without drive data are passed over even when the name matches, so an empty name gives
// the first real drive and not simply the first child. Among drives of the same name the first one
// wins.
const IItem *findDrive(const IItem &project, const QString &name)
{
    for (const IItem *drive : project.GetChildren()) {
        if (drive->GetDriveData() && (name.isEmpty() || drive->GetName() == name))
            return drive;
    }
    return nullptr;
}

// The drive must have drive data and a known model, both used here without a check; readDrive()
// tests them first.
DriveDumpContent contentOf(const IItem &drive)
{
    IDriveData *data = drive.GetDriveData();
    const IModelDescription *model = data->GetModelInfo();
    DriveDumpContent content;
    content.model = model->GetModel();
    content.version = model->GetVersion();
    content.name = drive.GetName();
    for (const IItem *group : drive.GetChildren()) {
        // The names of the drive's child items serve as keys of its property groups, so groups
        // come out in the order of the tree.
        const IPropertyGroup *values = data->GetPropertyGroup(group->GetName());
        DriveDumpContent::Group entry{group->GetName(), {}};
        for (const QString &code : values->GetNames())
            entry.values.append({code, values->GetInt(code, 0)});
        content.groups.append(entry);
    }
    return content;
}

std::optional<DriveDumpContent> readDrive(CApplicationManager &plugins, const QString &path, const QString &name,
                                          QString &error)
{
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    auto project = std::make_unique<CINV_Project>(ProjectLinks::FromFactory(plugins.GetDriveFactory(), {}));
    // As if chosen in the file dialog: read shared, so a project the program holds can be read.
    prompts.queuePath(QFileInfo(path).absoluteFilePath());
    int opened = 0;
    try {
        // The empty name makes the project ask for a file, which the queued path answers. If this
        // throws, opened stays 0 and the lookups below are skipped.
        opened = project->Open(QString(), 0);
    } catch (const CException &e) {
        error = e.GetErrorMessage();
    }
    // Must happen before any return, as the installed service is a local of this function. Its
    // collected messages can still be read afterwards.
    Prompt::install(nullptr);
    const IItem *item = opened ? project->GetProjectItem() : nullptr;
    const IItem *drive = item ? findDrive(*item, name) : nullptr;
    if (!drive || !drive->GetDriveData()->GetModelInfo()) {
        error = prompts.messageTexts().join(u' ') + u' ' + error
                + QStringLiteral("%1 holds no drive %2 of a known model").arg(path, name);
        return std::nullopt;
    }
    return contentOf(*drive);
}
} // namespace

std::optional<DriveDumpContent> ReadProjectDrive(const QString &path, const QString &name, QString &error)
{
    CApplicationManager plugins;
    plugins.LoadCorePlugin();
    if (!plugins.GetDriveFactory()) {
        error = QStringLiteral("the core plug-in %1 could not be loaded").arg(CApplicationManager::CorePluginPath());
        return std::nullopt;
    }
    // The project's items come from the plug-in: they go before it is unloaded.
    std::optional<DriveDumpContent> content = readDrive(plugins, path, name, error);
    plugins.UnloadAll();
    return content;
}
