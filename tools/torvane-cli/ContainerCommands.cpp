#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "project/WorkspaceFile.h"
#include "tools/torvane-cli/PackSource.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs a command's work; the framework's file, archive and memory exceptions
// end it with their own text.
int guarded(const std::function<int()> &work)
{
    try {
        return work();
    } catch (const CException &e) {
        Cli::err() << e.GetErrorMessage() << Qt::endl;
        return Cli::kFailure;
    }
}

// Opens a container for reading, also while the program holds it. The
// extracted local files go when the container object does.
bool openContainer(CWorkspaceFile &workspace, const QString &path)
{
    if (workspace.Open(path, 1))
        return true;
    Cli::err() << workspace.GetErrorText() << Qt::endl;
    return false;
}

int runList(const QStringList &args)
{
    if (args.size() != 1)
        return Cli::usageError(kListCommand);
    return guarded([&] {
        CWorkspaceFile workspace;
        if (!openContainer(workspace, args[0]))
            return Cli::kFailure;
        for (const auto &[name, localPath] : workspace.GetEntries())
            Cli::out() << name << ' ' << QFileInfo(localPath).size() << '\n';
        return Cli::kSuccess;
    });
}

int runVerify(const QStringList &args)
{
    if (args.size() != 1)
        return Cli::usageError(kVerifyCommand);
    return guarded([&] {
        CWorkspaceFile workspace;
        if (!openContainer(workspace, args[0]))
            return Cli::kFailure;
        Cli::out() << "OK\n";
        return Cli::kSuccess;
    });
}

// Copies a local file to standard output byte for byte.
int writeToStdout(const QString &localPath)
{
    QFile local(localPath);
    QFile out;
    if (!local.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        Cli::err() << "torvane-cli: cannot read " << localPath << ": " << local.errorString() << Qt::endl;
        return Cli::kFailure;
    }
    const QByteArray bytes = local.readAll();
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        Cli::err() << "torvane-cli: cannot write to standard output: " << out.errorString() << Qt::endl;
        return Cli::kFailure;
    }
    return Cli::kSuccess;
}

int runExtract(const QStringList &args)
{
    if (args.size() != 2)
        return Cli::usageError(kExtractCommand);
    return guarded([&] {
        CWorkspaceFile workspace;
        if (!openContainer(workspace, args[0]))
            return Cli::kFailure;
        const QString localPath = workspace.GetEntry(args[1]);
        if (localPath.isEmpty()) {
            Cli::err() << "torvane-cli: " << args[0] << " has no entry '" << args[1] << "'." << Qt::endl;
            return Cli::kFailure;
        }
        return writeToStdout(localPath);
    });
}

int runPack(const QStringList &args)
{
    if (args.size() < 2)
        return Cli::usageError(kPackCommand);
    for (const QString &pair : args.mid(1)) {
        const qsizetype equals = pair.indexOf(u'=');
        // The rule that opening applies, so that what is packed can be read.
        if (equals < 0 || !CWorkspaceFile::IsPlainEntryName(pair.left(equals))) {
            Cli::err() << "torvane-cli: '" << pair << "' is not NAME=PATH with a plain file name." << Qt::endl;
            return Cli::kUsage;
        }
    }
    return guarded([&] {
        // Every source is read before anything is written, so a failure
        // leaves nothing behind, not even the container's scratch folder.
        std::vector<std::pair<QString, QByteArray>> entries;
        for (const QString &pair : args.mid(1)) {
            const qsizetype equals = pair.indexOf(u'=');
            QByteArray bytes;
            if (!Cli::ReadPackSource(pair.mid(equals + 1), bytes))
                return Cli::kFailure;
            entries.emplace_back(pair.left(equals), std::move(bytes));
        }
        CWorkspaceFile workspace;
        for (const auto &[name, bytes] : entries)
            workspace.SetEntryData(name, bytes);
        workspace.Save(args[0]);
        return Cli::kSuccess;
    });
}

} // namespace

const CliCommand kListCommand = {"list", "FILE", "Prints the entries of a project file, one \"NAME SIZE\" per line.",
                                 runList};
const CliCommand kVerifyCommand = {"verify", "FILE",
                                   "Checks a project file; prints \"OK\", or the reason on standard error and exits 1.",
                                   runVerify};
const CliCommand kExtractCommand = {"extract", "FILE ENTRY",
                                    "Writes the bytes of one entry of a project file to standard output.", runExtract};
const CliCommand kPackCommand = {"pack", "OUT NAME=PATH [NAME=PATH ...]",
                                 "Writes a project file with the given files as its entries.", runPack};
