#pragma once

#include <QStringList>
#include <QTextStream>

// One sub-command of torvane-cli. Exit codes: 0 success, 1 failure (message on
// standard error), 2 usage error.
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

QTextStream &out();
QTextStream &err();
// Prints the command's usage to standard error and returns kUsage.
int usageError(const CliCommand &command);
} // namespace Cli

// The commands, each defined in its own file.
extern const CliCommand kModelsCommand;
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
// Reports of a project's values.
extern const CliCommand kExportCommand;
extern const CliCommand kTextconvCommand;
// A connected drive.
extern const CliCommand kDriveCommand;
