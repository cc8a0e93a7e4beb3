// Applies arbitrary bytes as an integration file to a project on the real
// plug-in, with scripted prompts. The project it names is opened or made in
// a private working folder, which after each run holds again only a copy of
// a real project ("existing.vmproj") to be opened; an input whose project
// path would leave that folder is not run, so the fuzzer never writes
// elsewhere.
#include "FuzzEnvironment.h"
#include "FuzzFolder.h"

#include "app/IntegrationFile.h"
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IItemCreator.h"
#include "project/INV_Project.h"
#include "project/ProjectLinks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <tinyxml2.h>

namespace {
CApplicationManager *g_plugins = nullptr;
CScriptedPromptService g_prompts;

QString workFolder()
{
    return FuzzFolder::path() + QStringLiteral("/work");
}

QString proxyFile()
{
    return FuzzFolder::path() + QStringLiteral("/proxy.xml");
}

QString existingProject()
{
    return FuzzFolder::path() + QStringLiteral("/existing.vmproj");
}

ProjectLinks projectLinks()
{
    return ProjectLinks::FromFactory(g_plugins->GetDriveFactory(), {});
}

void createExistingProject()
{
    ProjectCreateInfo info;
    info.strPath = existingProject();
    info.strName = QStringLiteral("Line 1");
    info.strModel = QStringLiteral("K240");
    info.strVersion = QStringLiteral("1.6");
    info.strDriveName = QStringLiteral("Pump");
    CINV_Project project(projectLinks());
    if (!project.Create(info) || !QFile::exists(existingProject()))
        std::abort();
}

// The project path as the reader resolves it (relative to the working
// folder), inside the working folder or absent.
bool staysInWorkFolder(const QByteArray &input)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(input.constData(), size_t(input.size())) != tinyxml2::XML_SUCCESS)
        return true;
    const tinyxml2::XMLElement *root = document.FirstChildElement("IntProjData");
    const tinyxml2::XMLElement *path = root ? root->FirstChildElement("Path") : nullptr;
    const char *text = path ? path->GetText() : nullptr;
    if (!text || !*text)
        return true;
    const QString resolved = QDir::cleanPath(QDir(workFolder()).absoluteFilePath(QString::fromUtf8(text)));
    return resolved.startsWith(workFolder() + u'/');
}

void writeProxyFile(const QByteArray &input)
{
    QFile file(proxyFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        std::abort();
}

void resetWorkFolder()
{
    QDir work(workFolder());
    if (!work.removeRecursively() || !QDir().mkpath(workFolder())
        || !QFile::copy(existingProject(), workFolder() + QStringLiteral("/existing.vmproj")))
        std::abort();
}

// The reader takes a relative project path from the current folder; the
// fuzzer's own relative paths (corpus, artifacts) need the one it started in.
int applyInWorkFolder()
{
    const QString started = QDir::currentPath();
    if (!QDir::setCurrent(workFolder()))
        std::abort();
    CINV_Project project(projectLinks());
    const int applied = ApplyIntegrationFile(proxyFile(), project, nullptr);
    if (!QDir::setCurrent(started))
        std::abort();
    return applied;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::startApplication();
    g_plugins = &FuzzEnvironment::loadPlugin();
    Prompt::install(&g_prompts);
    createExistingProject();
    g_prompts.clear();
    resetWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!staysInWorkFolder(input))
        return -1; // kept out of the corpus
    writeProxyFile(input);
    if (!applyInWorkFolder() && g_prompts.shown().isEmpty())
        __builtin_trap(); // an ignored file is always reported
    g_prompts.clear();
    resetWorkFolder();
    return 0;
}
