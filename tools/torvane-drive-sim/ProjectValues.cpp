/*
 * Reads one drive's values out of a project file by way of a dump. ReadProjectDrive loads the core
 * plug-in, readDrive opens the project with scripted prompts and picks the drive, and contentOf
 * has the plug-in write a dump that CDriveDumpReader parses. The order matters: the project must
 * be gone before the plug-in is unloaded. Failures come back as nullopt with a text in error.
 */
#include "ProjectValues.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "framework/StringTable.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/Contract.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "project/INV_Project.h"
#include "project/PluginFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {
IItem *findDrive(const IItem &project, const QString &name)
{
    // Only direct children with drive data count. An empty name takes the first drive; otherwise
    // the first drive of that name is returned.
    for (IItem *drive : project.GetChildren()) {
        if (drive->GetDriveData() && (name.isEmpty() || drive->GetName() == name))
            return drive;
    }
    return nullptr;
}

// Through the plug-in's own drive backup, so that every group it holds comes along.
std::optional<DriveDumpContent> contentOf(IItem &drive, QString &error)
{
    // Removed with its contents when this function returns, so the dump has to be read before
    // then.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drive.dump"));
    if (!folder.isValid()
        || !CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                           QString::fromUtf16(ObjectRequest::kDump), &drive, path, 0)) {
        error = QStringLiteral("the drive %1 could not be written as a dump").arg(drive.GetName());
        return std::nullopt;
    }
    CDriveDumpReader reader(DumpTexts());
    std::optional<DriveDumpContent> content = reader.Read(path);
    // Replaces whatever the caller's text held, also when reading succeeded.
    error = reader.GetError();
    return content;
}

std::optional<DriveDumpContent> readDrive(CApplicationManager &plugins, const QString &path, const QString &name,
                                          QString &error)
{
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    // Owned by this function, so it is destroyed on every return, before ReadProjectDrive unloads
    // the plug-in.
    auto project = std::make_unique<CINV_Project>(ProjectLinks::FromFactory(plugins.GetDriveFactory(), {}));
    // As if chosen in the file dialog: read shared, so a project the program holds can be read.
    prompts.queuePath(QFileInfo(path).absoluteFilePath());
    int opened = 0;
    try {
        opened = project->Open(QString(), 0);
    } catch (const CException &e) {
        error = e.GetErrorMessage();
    }
    // Done before any return below, as the installed pointer refers to a local object. The object
    // itself lives on, so its messages can still go into the error text.
    Prompt::install(nullptr);
    const IItem *item = opened ? project->GetProjectItem() : nullptr;
    IItem *drive = item ? findDrive(*item, name) : nullptr;
    // A drive without model information is refused like a missing one, before a dump is tried.
    if (!drive || !drive->GetDriveData()->GetModelInfo()) {
        error = prompts.messageTexts().join(u' ') + u' ' + error
                + QStringLiteral("%1 holds no drive %2 of a known model").arg(path, name);
        return std::nullopt;
    }
    return contentOf(*drive, error);
}
} // namespace

CDriveDumpReader::TextSource DumpTexts()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-strings/en"));
    // The closure holds its own copy of the table, so it stays usable after this function returns.
    return [table = Utils::ReadStringTable(folder)](PluginStringId id) { return table.value(id); };
}

std::optional<DriveDumpContent> ReadProjectDrive(const QString &path, const QString &name, QString &error)
{
    CApplicationManager plugins;
    plugins.GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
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
