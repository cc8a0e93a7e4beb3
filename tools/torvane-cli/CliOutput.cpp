/*
 * Gives the commands their text streams, their usage and failure messages with the matching exit
 * codes, and a checked way to write an output file. writeOutput tests the target first and refuses
 * it with a message while nothing has been touched. Only then does it replace the file, and an
 * exception from that step becomes a message and an exit code through failure.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "project/FileIo.h"
#include "project/FileStatus.h"

namespace {
int refuse(const QString &out, const char *why)
{
    Cli::err() << "torvane-cli: " << out << ' ' << why << "; nothing was written." << Qt::endl;
    return Cli::kFailure;
}
} // namespace

namespace Cli {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError(const CliCommand &command)
{
    err() << "Usage: torvane-cli " << command.name << ' ' << command.usage << Qt::endl;
    return kUsage;
}

int failure(const CException &e)
{
    err() << e.GetErrorMessage() << Qt::endl;
    // A failed folder sync has its own code, so that a script can tell a file that was written
    // from one that was not.
    return dynamic_cast<const CFolderSyncException *>(&e) ? kWrittenNotSynced : kFailure;
}

int writeOutput(const QString &out, QByteArrayView bytes, const QString &input)
{
    const FileStatus target = FileStatus::Of(out);
    if (!input.isEmpty() && target.sameFileAs(FileStatus::Of(input)))
        return refuse(out, "is the input file itself");
    if (target.exists() && target.kind != FileStatus::regular)
        return failure(CNotAFileException(out));
    if (!target.exists() && FileStatus::OfLink(out).exists())
        return refuse(out, "is a symbolic link that names no file");
    try {
        FileIo::ReplaceAtomically(out, bytes);
    } catch (const CException &e) {
        return failure(e);
    }
    return kSuccess;
}

} // namespace Cli
