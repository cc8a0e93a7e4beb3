/*
 * Opens, searches and saves projects for the command line, with a scripted prompt service in place
 * of dialogs. The constructor installs that service and the destructor removes it, so projects are
 * opened and saved while the reader lives. What a project would have shown collects in the shared
 * prompts; open and save print it to standard error and empty it, while takeMessages hands it to
 * the caller.
 */
#include "tools/torvane-cli/ProjectReader.h"

#include "framework/Exceptions.h"
#include "pellux/IItem.h"
#include "tools/torvane-cli/CliCommand.h"

#include <QFileInfo>

namespace Cli {

ProjectReader::ProjectReader()
{
    Prompt::install(&m_prompts);
}

ProjectReader::~ProjectReader()
{
    Prompt::install(nullptr);
}

std::unique_ptr<CINV_Project> ProjectReader::open(const QString &file)
{
    IAppFactory *factory = m_plugin.driveFactory();
    if (!factory)
        return nullptr;
    const QString path = QFileInfo(file).absoluteFilePath();
    ProjectLinks links = ProjectLinks::FromFactory(factory, {});
    links.events = nullptr;
    auto project = std::make_unique<CINV_Project>(links);
    // Stays 0 when Open throws, so an exception ends in the same message and null as a plain
    // refusal.
    int opened = 0;
    // As if chosen in the file dialog: read shared, so that a file read
    // twice, or held by the program, can be read.
    m_prompts.queuePath(path);
    try {
        opened = project->Open(QString(), 0);
    } catch (const CException &e) {
        err() << e.GetErrorMessage() << '\n';
    }
    for (const QString &text : m_prompts.messageTexts())
        err() << text << '\n';
    m_prompts.clear();
    if (opened && project->GetProjectItem())
        return project;
    err() << "torvane-cli: " << path << " holds no project that can be read." << Qt::endl;
    return nullptr;
}

int ProjectReader::save(CINV_Project &project)
{
    // Drops what earlier work left behind, so that only messages of this save are printed below.
    m_prompts.clear();
    int code = kFailure;
    try {
        code = project.Save() == 1 ? kSuccess : kFailure;
    } catch (const CException &e) {
        code = failure(e);
    }
    for (const QString &text : takeMessages())
        err() << text << '\n';
    // Only for the plain failure code; another code from failure(e) goes back without this line.
    if (code == kFailure)
        err() << "torvane-cli: " << project.GetProjectPath() << " could not be written." << Qt::endl;
    return code;
}

namespace {
void collectDrives(IItem &item, std::vector<IItem *> &drives)
{
    for (IItem *child : item.GetChildren()) {
        // A drive ends the descent: it is listed, but nothing below it is searched. Other items
        // are passed through to any depth.
        if (child->GetDriveData())
            drives.push_back(child);
        else
            collectDrives(*child, drives);
    }
}
} // namespace

std::vector<IItem *> ProjectReader::drives(const CINV_Project &project)
{
    std::vector<IItem *> found;
    collectDrives(*project.GetProjectItem(), found);
    return found;
}

QStringList ProjectReader::takeMessages()
{
    const QStringList texts = m_prompts.messageTexts();
    m_prompts.clear();
    return texts;
}

IItem *ProjectReader::find(const CINV_Project &project, const QString &drive, const QString &file)
{
    if (drive.isEmpty())
        return project.GetProjectItem();
    // Unlike drives(), looks only at the project item's direct children; of two with the same name
    // the first is returned.
    for (IItem *item : project.GetProjectItem()->GetChildren()) {
        if (item->GetName() == drive)
            return item;
    }
    err() << "torvane-cli: " << file << " has no drive named '" << drive << "'." << Qt::endl;
    return nullptr;
}

} // namespace Cli
