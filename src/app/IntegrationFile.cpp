#include "app/IntegrationFile.h"

#include "app/LanguageHelper.h"
#include "framework/Exceptions.h"
#include "framework/PromptService.h"
#include "host/IProjectOperation.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/INV_ProjectUtil.h"
#include "project/SharedFile.h"
#include "resource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <initializer_list>
#include <memory>

#include <tinyxml2.h>

namespace {
using tinyxml2::XMLElement;

constexpr char kRoot[] = "IntProjData";
constexpr char kPath[] = "Path";
constexpr char kProjectName[] = "ProjectName";
constexpr char kModelId[] = "ModelID";
constexpr char kDriveName[] = "Name";

// tinyxml2 hands over every text as UTF-8.
QString textOf(const XMLElement *element)
{
    const char *text = element ? element->GetText() : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

// A relative path would depend on the folder the caller started us in.
QString absolute(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

int ignore(unsigned id, const QString &file, const QString &detail)
{
    Prompt::messageBox(Utils::LoadStringW(id).arg(file, detail), IPromptService::Ok, IPromptService::Warning);
    return 0;
}

// An outside tool writes the file; more than this is not an integration file.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Reads a regular file only, without blocking on a FIFO and without reading
// a device that never ends.
bool load(const QString &file, tinyxml2::XMLDocument &document, QString &error)
{
    const QFileInfo info(file);
    if (info.exists() && !info.isFile()) {
        error = Utils::LoadStringW(IDS_INTEGRATION_NOT_A_FILE);
        return false;
    }
    std::unique_ptr<CSharedFile> input;
    try {
        input = CSharedFile::OpenSharedRead(file);
    } catch (const CException &e) {
        error = e.GetErrorMessage();
        return false;
    }
    if (input->size() > kMaxFileSize) {
        error = Utils::LoadStringW(IDS_INTEGRATION_TOO_LARGE).arg(kMaxFileSize);
        return false;
    }
    const QByteArray bytes = input->read(kMaxFileSize);
    if (document.Parse(bytes.constData(), size_t(bytes.size())) != tinyxml2::XML_SUCCESS) {
        error = QString::fromUtf8(document.ErrorStr());
        return false;
    }
    return true;
}

QStringList missingChildren(const XMLElement &root, std::initializer_list<const char *> names)
{
    QStringList missing;
    for (const char *name : names) {
        if (!root.FirstChildElement(name))
            missing.append(QLatin1String(name));
    }
    return missing;
}

ProjectCreateInfo creationRecord(const XMLElement &root, const QString &path)
{
    ProjectCreateInfo info;
    info.strPath = path;
    info.strName = textOf(root.FirstChildElement(kProjectName));
    const QStringList model = CLanguageHelper::Split(textOf(root.FirstChildElement(kModelId)), QStringLiteral("_"));
    info.strModel = model.value(0);
    info.strVersion = model.value(1);
    info.strDriveName = textOf(root.FirstChildElement(kDriveName));
    return info;
}

// The initial write of a new project reports its failure as an exception;
// here it ends in a message and start-up goes on.
void create(CINV_Project &project, const ProjectCreateInfo &info)
{
    try {
        project.Create(info);
    } catch (const CException &e) {
        Prompt::messageBox(e.GetErrorMessage(), IPromptService::Ok, IPromptService::Warning);
    }
}

void rebuildTree(CINV_Project &project, IProjectOperation *tree)
{
    if (tree && project.GetProjectItem())
        tree->RebuildTree(project.GetProjectItem());
}
} // namespace

int ApplyIntegrationFile(const QString &proxyFile, CINV_Project &project, IProjectOperation *tree)
{
    tinyxml2::XMLDocument document;
    QString error;
    if (!load(proxyFile, document, error))
        return ignore(IDS_INTEGRATION_UNREADABLE, proxyFile, error);
    const XMLElement *root = document.FirstChildElement(kRoot);
    if (!root)
        return ignore(IDS_INTEGRATION_MISSING, proxyFile, QLatin1String(kRoot));
    if (!root->FirstChildElement(kPath))
        return ignore(IDS_INTEGRATION_MISSING, proxyFile, QLatin1String(kPath));
    const QString path = absolute(textOf(root->FirstChildElement(kPath)));
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        project.Open(path, 1);
    } else {
        const QStringList missing = missingChildren(*root, {kProjectName, kModelId, kDriveName});
        if (!missing.isEmpty())
            return ignore(IDS_INTEGRATION_MISSING, proxyFile, missing.join(QStringLiteral(", ")));
        // As the new-project dialog does: the missing folders are made first,
        // so the initial write has a place to go.
        const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
        if (!folder.isEmpty() && !CINV_ProjectUtil::CreateDirectories(folder))
            return ignore(IDS_INTEGRATION_NO_FOLDER, proxyFile, QDir::toNativeSeparators(folder));
        create(project, creationRecord(*root, path));
    }
    rebuildTree(project, tree);
    return 1;
}
