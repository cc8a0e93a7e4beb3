#include "tools/torvane-cli/CliCommand.h"

#include "compare/Comparison.h"
#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/CorePlugin.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// Exit codes of diff: the projects are equal, they differ, or they could not
// be compared.
constexpr int kEqual = 0;
constexpr int kDifferent = 1;
constexpr int kError = 2;

struct DiffRequest
{
    QString left;
    QString right;
    QString leftDrive;  // empty: the whole projects
    QString rightDrive;
};

bool readRequest(const QStringList &args, DiffRequest &request)
{
    if (args.size() != 2 && args.size() != 4)
        return false;
    request.left = args[0];
    request.right = args[1];
    if (args.size() == 2)
        return !request.left.isEmpty() && !request.right.isEmpty();
    if (args[2] != QStringLiteral("--drive") || args[3].isEmpty())
        return false;
    const QStringList names = args[3].split(u':');
    if (names.size() > 2 || names.contains(QString()))
        return false;
    request.leftDrive = names.first();
    request.rightDrive = names.last();
    return !request.left.isEmpty() && !request.right.isEmpty();
}

// Two projects made as the compare dialog makes its right side: with the
// plug-in's creator and no event channel, tree or dialogs.
class DiffSession
{
public:
    DiffSession() { Prompt::install(&m_prompts); }
    ~DiffSession()
    {
        m_pLeft.reset(); // their items come from the plug-in
        m_pRight.reset();
        Prompt::install(nullptr);
    }
    DiffSession(const DiffSession &) = delete;
    DiffSession &operator=(const DiffSession &) = delete;

    int run(const DiffRequest &request)
    {
        IAppFactory *factory = m_plugin.driveFactory();
        if (!factory)
            return kError;
        m_pLeft = open(factory, request.left);
        m_pRight = m_pLeft ? open(factory, request.right) : nullptr;
        if (!m_pRight)
            return kError;
        IItem *left = side(*m_pLeft, request.leftDrive, request.left);
        IItem *right = left ? side(*m_pRight, request.rightDrive, request.right) : nullptr;
        if (!right)
            return kError;
        CompareNode root;
        Comparison::BuildComparison(root, left, right);
        const QList<Comparison::DiffLine> lines = Comparison::CollectDiffLines(root);
        for (const Comparison::DiffLine &line : lines)
            Cli::out() << line.path << '\t' << line.code << '\t' << line.left << '\t' << line.right << '\n';
        Cli::out().flush();
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            Cli::err() << "torvane-cli: the differences could not be written." << Qt::endl;
            return kError;
        }
        return lines.isEmpty() ? kEqual : kDifferent;
    }

private:
    std::unique_ptr<CINV_Project> open(IAppFactory *factory, const QString &file)
    {
        const QString path = QFileInfo(file).absoluteFilePath();
        ProjectLinks links = ProjectLinks::FromFactory(factory, {});
        links.events = nullptr;
        auto project = std::make_unique<CINV_Project>(links);
        int opened = 0;
        // As if chosen in the file dialog: read shared, so that a file
        // compared with itself, or held by the program, can be read.
        m_prompts.queuePath(path);
        try {
            opened = project->Open(QString(), 0);
        } catch (const CException &e) {
            Cli::err() << e.GetErrorMessage() << '\n';
        }
        for (const QString &text : m_prompts.messageTexts())
            Cli::err() << text << '\n';
        m_prompts.clear();
        if (opened && project->GetProjectItem())
            return project;
        Cli::err() << "torvane-cli: " << path << " holds no project that can be read." << Qt::endl;
        return nullptr;
    }

    static IItem *side(const CINV_Project &project, const QString &drive, const QString &file)
    {
        if (drive.isEmpty())
            return project.GetProjectItem();
        for (IItem *item : project.GetProjectItem()->GetChildren()) {
            if (item->GetName() == drive)
                return item;
        }
        Cli::err() << "torvane-cli: " << file << " has no drive named '" << drive << "'." << Qt::endl;
        return nullptr;
    }

    CScriptedPromptService m_prompts;
    Cli::CorePlugin m_plugin; // outlives the projects, whose items are the plug-in's
    std::unique_ptr<CINV_Project> m_pLeft;
    std::unique_ptr<CINV_Project> m_pRight;
};

int runDiff(const QStringList &args)
{
    DiffRequest request;
    if (!readRequest(args, request)) {
        Cli::usageError(kDiffCommand);
        return kError;
    }
    DiffSession session;
    return session.run(request);
}

} // namespace

const CliCommand kDiffCommand = {
    "diff", "A B [--drive NAME[:NAME]]",
    "Compares two projects (or one drive of each): one \"PATH<TAB>CODE<TAB>LEFT<TAB>RIGHT\" line per differing "
    "value, items on one side only with an empty code; exits 0 equal, 1 different, 2 error.",
    runDiff};
