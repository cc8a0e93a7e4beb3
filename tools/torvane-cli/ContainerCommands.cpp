#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "project/WorkspaceFile.h"
#include "tools/torvane-cli/PackSource.h"

#include <QFile>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// A name with its control characters as \n, \t, \\ or \xHH, so that each
// entry stays on its own line.
QString escaped(const QString &name)
{
    QString text;
    for (const QChar c : name) {
        if (c == u'\\')
            text += QStringLiteral("\\\\");
        else if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c == u'\t')
            text += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

// Runs a command's work; the framework's file, archive and memory exceptions
// end it with their own text.
int guarded(const std::function<int()> &work)
{
    try {
        return work();
    } catch (const CException &e) {
        return Cli::failure(e);
    }
}

// Reads a container, also while the program holds it: through the given
// read of the container, which reports the kind of a failure.
bool readContainer(CWorkspaceFile &workspace, const std::function<int()> &read)
{
    if (read())
        return true;
    Cli::err() << workspace.GetErrorText() << Qt::endl;
    return false;
}

// The entries' sizes, streamed through the CRC: nothing of the file is kept.
int listOrVerify(const QStringList &args, const CliCommand &command, bool list)
{
    if (args.size() != 1)
        return Cli::usageError(command);
    return guarded([&] {
        CWorkspaceFile workspace;
        std::map<QString, qint64> sizes;
        if (!readContainer(workspace, [&] { return workspace.Check(args[0], 1, sizes); }))
            return Cli::kFailure;
        if (!list) {
            Cli::out() << "OK\n";
            return Cli::kSuccess;
        }
        for (const auto &[name, size] : sizes)
            Cli::out() << escaped(name) << ' ' << size << '\n';
        return Cli::kSuccess;
    });
}

int runList(const QStringList &args)
{
    return listOrVerify(args, kListCommand, true);
}

int runVerify(const QStringList &args)
{
    return listOrVerify(args, kVerifyCommand, false);
}

int writeToStdout(const QByteArray &bytes)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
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
        if (!readContainer(workspace, [&] { return workspace.OpenInMemory(args[0], 1); }))
            return Cli::kFailure;
        if (!workspace.HasEntryBytes(args[1])) {
            Cli::err() << "torvane-cli: " << args[0] << " has no entry '" << args[1] << "'." << Qt::endl;
            return Cli::kFailure;
        }
        return writeToStdout(workspace.TakeEntryBytes(args[1]));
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
            workspace.SetEntryBytes(name, bytes);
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
