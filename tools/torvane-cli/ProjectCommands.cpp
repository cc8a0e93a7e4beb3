#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "host/IAppFactory.h"
#include "pellux/IItem.h"
#include "pellux/IItemVisitor.h"
#include "project/FileRemover.h"
#include "project/FileStatus.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/CorePlugin.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace {

// The real project code with the real plug-in. Nobody is there to answer, so
// every question is answered No and every file dialog cancelled; what the
// project would have shown goes to standard error.
class ProjectSession
{
public:
    ProjectSession()
    {
        Prompt::install(&m_prompts);
        if (IAppFactory *factory = m_plugin.driveFactory())
            m_pProject = std::make_unique<CINV_Project>(ProjectLinks::FromFactory(factory, {}));
    }
    ~ProjectSession()
    {
        m_pProject.reset(); // its items come from the plug-in
        Prompt::install(nullptr);
    }
    ProjectSession(const ProjectSession &) = delete;
    ProjectSession &operator=(const ProjectSession &) = delete;

    // Runs the work on the project; a failure ends with what was shown, or
    // with the fallback text when nothing was.
    int run(const std::function<int(CINV_Project &)> &work, const QString &fallback)
    {
        if (!m_pProject)
            return Cli::kFailure;
        int result = 0;
        int failure = Cli::kFailure;
        QStringList shown;
        try {
            result = work(*m_pProject);
            shown = m_prompts.messageTexts();
        } catch (const CException &e) {
            // The main window's command layer would show the exception's own text.
            shown = m_prompts.messageTexts() << e.GetErrorMessage();
            if (dynamic_cast<const CFolderSyncException *>(&e))
                failure = Cli::kWrittenNotSynced;
        }
        for (const QString &text : shown)
            Cli::err() << text << '\n';
        if (result == 1)
            return Cli::kSuccess;
        if (failure != Cli::kFailure)
            return failure;
        if (shown.isEmpty())
            Cli::err() << fallback << '\n';
        return Cli::kFailure;
    }

private:
    CScriptedPromptService m_prompts;
    Cli::CorePlugin m_plugin; // outlives the project, whose items are the plug-in's
    std::unique_ptr<CINV_Project> m_pProject;
};

// OUT, made empty and exclusively before the project is created, so that of
// two runs for one OUT only one goes on; the project's save replaces it.
class ReservedOutput
{
public:
    explicit ReservedOutput(const QString &path) : m_file(path)
    {
        // A new file only: a link, even a dangling one, is refused too.
        m_made = m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    ReservedOutput(const ReservedOutput &) = delete;
    ReservedOutput &operator=(const ReservedOutput &) = delete;

    bool made() const { return m_made; }
    bool existed() const { return FileStatus::OfLink(m_file.fileName()).exists(); }
    QString errorString() const { return m_file.errorString(); }

    // After a failed run: removes OUT while it is still the empty file made here.
    void removeIfUnused()
    {
        const FileStatus named = FileStatus::OfLink(m_file.fileName());
        if (named.sameFileAs(FileStatus::Of(m_file)) && named.size == 0)
            FileRemoval::RemoveFile(m_file.fileName());
    }

private:
    QFile m_file;
    bool m_made = false;
};

int runNew(const QStringList &args)
{
    ProjectCreateInfo info;
    if (args.isEmpty() || args.first().isEmpty()
        || !Cli::readOptions(args.mid(1), {{QStringLiteral("--name"), &info.strName},
                                           {QStringLiteral("--drive"), &info.strDriveName},
                                           {QStringLiteral("--model"), &info.strModel},
                                           {QStringLiteral("--version"), &info.strVersion}})
        || info.strName.isEmpty() || info.strDriveName.isEmpty() || info.strModel.isEmpty()
        || info.strVersion.isEmpty())
        return Cli::usageError(kNewCommand);
    const QString out = QFileInfo(args.first()).absoluteFilePath();
    ReservedOutput reserved(out);
    if (!reserved.made()) {
        // An existing file would be silently replaced by the project.
        if (reserved.existed())
            Cli::err() << "torvane-cli: " << out << " exists already; nothing was written." << Qt::endl;
        else
            Cli::err() << "torvane-cli: cannot create " << out << ": " << reserved.errorString() << Qt::endl;
        return Cli::kFailure;
    }
    info.strPath = out;
    ProjectSession session;
    const int code = session.run([&](CINV_Project &project) { return project.Create(info); },
                                 QStringLiteral("torvane-cli: the project could not be created."));
    if (code != Cli::kSuccess)
        reserved.removeIfUnused();
    return code;
}

// One line per item in walk order, two blanks per level.
class TreePrinter : public IItemVisitor
{
public:
    void Visit(IItem *item) override
    {
        Cli::out() << QString(m_nDepth * 2, u' ') << item->GetName() << " [" << item->GetTypeKey() << "]\n";
        ++m_nDepth;
    }
    void Leave(IItem *) override { --m_nDepth; }

private:
    int m_nDepth = 0;
};

// {"name", "type", "children"} for the item and everything below it.
QJsonObject treeObject(const IItem &item)
{
    QJsonArray children;
    for (const IItem *child : item.GetChildren())
        children.append(treeObject(*child));
    return {{QStringLiteral("name"), item.GetName()},
            {QStringLiteral("type"), item.GetTypeKey()},
            {QStringLiteral("children"), children}};
}

int runTree(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 1 || args.first().isEmpty())
        return Cli::usageError(kTreeCommand);
    // Read as every other read-only command reads, also while another program holds it.
    Cli::ProjectReader reader;
    const std::unique_ptr<CINV_Project> project = reader.open(args.first());
    if (!project || !project->GetRoot())
        return Cli::kFailure;
    if (json) {
        Cli::out() << QString::fromUtf8(QJsonDocument(treeObject(*project->GetRoot())).toJson());
        return Cli::kSuccess;
    }
    TreePrinter printer;
    project->GetRoot()->Accept(printer);
    return Cli::kSuccess;
}
} // namespace

const CliCommand kNewCommand = {"new", "OUT --name NAME --drive DRIVE --model MODEL --version VERSION",
                                "Creates a project with one drive and writes it to OUT.", runNew};
const CliCommand kTreeCommand = {
    "tree", "FILE [--json]",
    "Opens a project and prints its item tree, one \"NAME [TYPEKEY]\" per line (--json: nested {name, type, "
    "children}).",
    runTree};
