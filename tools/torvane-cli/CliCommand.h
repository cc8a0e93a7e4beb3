#pragma once

#include <QList>
#include <QStringList>
#include <QTextStream>

class CException;

// One sub-command of torvane-cli. Exit codes: 0 success, 1 failure (message on
// standard error; a file that was to be written is as it was), 2 usage error,
// 3 the file was written but its folder could not be synced (a power loss
// may still undo it).
struct CliCommand
{
    const char *name;
    const char *usage;   // arguments after the name, for --help
    const char *summary; // one line for --help
    int (*run)(const QStringList &args);
};

namespace Cli {
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;
inline constexpr int kWrittenNotSynced = 3;

QTextStream &out();
QTextStream &err();
// Reads "--key VALUE" pairs into the values of the options; false for an
// unknown key, a key without a value, and a key given twice (with a message).
bool readOptions(const QStringList &args, const QList<std::pair<QString, QString *>> &options);
// Prints the command's usage to standard error and returns kUsage.
int usageError(const CliCommand &command);
// Prints the exception's text and returns its exit code: kWrittenNotSynced
// when only the folder's sync failed, else kFailure.
int failure(const CException &e);

// Writes OUT the way the program saves a project: a temporary beside it,
// synced and renamed over it, under the lock; refused when OUT is no regular
// file, is read-only, is held by another program or is the file input
// (under any name). The exit code, after a message on failure.
int writeOutput(const QString &out, QByteArrayView bytes, const QString &input = {});
} // namespace Cli

// The commands, each defined in its own file.
extern const CliCommand kModelsCommand;
extern const CliCommand kModelCommand;
extern const CliCommand kCrcCommand;
// Project file (container) commands.
extern const CliCommand kListCommand;
extern const CliCommand kVerifyCommand;
extern const CliCommand kExtractCommand;
extern const CliCommand kPackCommand;
// Project commands on the real project code and plug-in.
extern const CliCommand kNewCommand;
extern const CliCommand kTreeCommand;
// Drive dump files of the core plug-in.
extern const CliCommand kDumpCommand;
// A drive's move to another version of its model.
extern const CliCommand kMigrateCommand;
// The comparison of two projects.
extern const CliCommand kDiffCommand;
// The project's history: the journal of its saves and its snapshots.
extern const CliCommand kHistoryCommand;
extern const CliCommand kSnapshotCommand;
// Reports of a project's values.
extern const CliCommand kExportCommand;
extern const CliCommand kTextconvCommand;
// A connected drive.
extern const CliCommand kDriveCommand;
// Every drive of a project at once.
extern const CliCommand kLineCommand;
