/*
 * Makes a new drive through the core plug-in and has the plug-in's own dump request write it to a
 * path that must not exist yet. runDump checks the arguments and the path before it loads the
 * plug-in; writeDump then creates the drive and judges the result. DoProcess tells only success
 * from failure, so writeDump relies on runDump's test of the path to tell a failed write from a
 * failed folder sync.
 */
#include "tools/torvane-cli/CliCommand.h"
#include "tools/torvane-cli/CorePlugin.h"

#include "framework/Exceptions.h"
#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "project/FileStatus.h"

#include <QFileInfo>

#include <memory>

namespace {
// A new drive with its model's defaults, written by the plug-in's own
// drive backup request.
int writeDump(IItemCreator &creator, const QStringList &args, const QString &out)
{
    std::unique_ptr<IItem> drive(creator.CreateDrive(args[2], args[0], args[1]));
    if (!drive) {
        Cli::err() << "torvane-cli: the core plug-in makes no drive \"" << args[2] << "\" of model " << args[0] << ' '
                   << args[1] << ": the model is not installed or the name is not valid." << Qt::endl;
        return Cli::kFailure;
    }
    if (CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                       QString::fromUtf16(ObjectRequest::kDump), drive.get(), out, 0))
        return Cli::kSuccess;
    // OUT did not exist: if it does now, only its folder's sync failed.
    if (FileStatus::OfLink(out).exists()) {
        // The exception is not thrown, only handed to failure, which picks the exit code by its
        // type.
        return Cli::failure(CFolderSyncException(CFileException::hardIO, EIO, out));
    }
    Cli::err() << "torvane-cli: " << out << " could not be written." << Qt::endl;
    return Cli::kFailure;
}

int runDump(const QStringList &args)
{
    // A null QString equals an empty one, so contains finds any empty argument.
    if (args.size() != 4 || args.contains(QString()))
        return Cli::usageError(kDumpCommand);
    const QString out = QFileInfo(args[3]).absoluteFilePath();
    // Looks at the link itself, so a symbolic link that leads nowhere counts as existing too.
    if (FileStatus::OfLink(out).exists()) {
        Cli::err() << "torvane-cli: " << out << " exists already; nothing was written." << Qt::endl;
        return Cli::kFailure;
    }
    const Cli::CorePlugin plugin;
    IAppFactory *factory = plugin.driveFactory();
    IItemCreator *creator = factory ? factory->GetItemCreator() : nullptr;
    return creator ? writeDump(*creator, args, out) : Cli::kFailure;
}
} // namespace

const CliCommand kDumpCommand = {"dump", "MODEL VERSION NAME OUT",
                                 "Writes a drive dump file OUT of a new drive NAME with the model's defaults.",
                                 runDump};
