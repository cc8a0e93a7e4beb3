/*
 * Compares two projects, or one drive of each, and prints their differences as tab-separated lines
 * or JSON. The arguments become a DiffRequest, which a DiffSession carries out: it opens both
 * projects through one reader, finds the item to compare in each, builds a comparison tree and
 * collects the differing lines from it. The exit code carries the result, so each failure on the
 * way has to end in kError.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "compare/Comparison.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

namespace {

// Exit codes of diff: the projects are equal, they differ, or they could not
// be compared.
constexpr int kEqual = 0;
// The same number as Cli::kFailure, so a failure returned as kFailure would read as a difference.
constexpr int kDifferent = 1;
constexpr int kError = 2;

struct DiffRequest
{
    QString left;
    QString right;
    QString leftDrive; // empty: the whole projects
    QString rightDrive;
    bool json = false; // the differences as a JSON array
};

// Accepts --json at any position, since it is taken out before the rest is counted. What remains
// is two paths, optionally followed by --drive and its value.
bool readRequest(QStringList args, DiffRequest &request)
{
    request.json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 2 && args.size() != 4)
        return false;
    request.left = args[0];
    request.right = args[1];
    if (args.size() == 2)
        return !request.left.isEmpty() && !request.right.isEmpty();
    if (args[2] != QStringLiteral("--drive") || args[3].isEmpty())
        return false;
    const QStringList names = args[3].split(u':');
    // Refuses an empty name, as in "A:" or ":B", because an empty drive name stands for the whole
    // project.
    if (names.size() > 2 || names.contains(QString()))
        return false;
    // A single name serves both sides: "A" gives A and A, while "A:B" gives A on the left and B on
    // the right.
    request.leftDrive = names.first();
    request.rightDrive = names.last();
    return !request.left.isEmpty() && !request.right.isEmpty();
}

void printLines(const QList<Comparison::DiffLine> &lines, bool json)
{
    if (!json) {
        for (const Comparison::DiffLine &line : lines)
            Cli::out() << line.path << '\t' << line.code << '\t' << line.left << '\t' << line.right << '\n';
        return;
    }
    // Equal projects still print an array, an empty one, so the output stays valid JSON.
    QJsonArray array;
    for (const Comparison::DiffLine &line : lines)
        array.append(QJsonObject{{QStringLiteral("path"), line.path},
                                 {QStringLiteral("code"), line.code},
                                 {QStringLiteral("left"), line.left},
                                 {QStringLiteral("right"), line.right}});
    Cli::out() << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// Two projects read side by side.
class DiffSession
{
public:
    DiffSession() = default;
    ~DiffSession()
    {
        m_pLeft.reset(); // their items come from the reader's plug-in
        m_pRight.reset();
    }
    DiffSession(const DiffSession &) = delete;
    DiffSession &operator=(const DiffSession &) = delete;

    int run(const DiffRequest &request)
    {
        m_pLeft = m_reader.open(request.left);
        // The right project is opened only once the left one is, so one test of the right pointer
        // covers both. The items below are found the same way.
        m_pRight = m_pLeft ? m_reader.open(request.right) : nullptr;
        if (!m_pRight)
            return kError;
        IItem *left = Cli::ProjectReader::find(*m_pLeft, request.leftDrive, request.left);
        IItem *right = left ? Cli::ProjectReader::find(*m_pRight, request.rightDrive, request.right) : nullptr;
        if (!right)
            return kError;
        CompareNode root;
        Comparison::BuildComparison(root, left, right);
        const QList<Comparison::DiffLine> lines = Comparison::CollectDiffLines(root);
        printLines(lines, request.json);
        // Empties the text stream first and the C library's buffer after it. A write error has to
        // show before the exit code is chosen, or cut-off output would pass for a full result.
        Cli::out().flush();
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            Cli::err() << "torvane-cli: the differences could not be written." << Qt::endl;
            return kError;
        }
        return lines.isEmpty() ? kEqual : kDifferent;
    }

private:
    // Declared before the projects, so that it is built first and destroyed last.
    Cli::ProjectReader m_reader;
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
    "diff", "A B [--drive NAME[:NAME]] [--json]",
    "Compares two projects (or one drive of each): one \"PATH<TAB>CODE<TAB>LEFT<TAB>RIGHT\" line per differing "
    "value, items on one side only with an empty code (--json: an array of {path, code, left, right}); exits 0 "
    "equal, 1 different, 2 error.",
    runDiff};
