#include "tools/torvane-cli/CliCommand.h"

#include "framework/Profile.h"
#include "pellux/Utils.h"

#include <QCoreApplication>
#include <QResource>

#include <array>
#include <cstdio>

namespace {
const std::array kCommands = {&kModelsCommand, &kCrcCommand, &kListCommand, &kVerifyCommand, &kExtractCommand,
                              &kPackCommand, &kNewCommand, &kTreeCommand, &kDumpCommand,
                              &kDiffCommand};

void printHelp(QTextStream &stream)
{
    stream << "Usage: torvane-cli COMMAND [ARGUMENTS]\n\n"
           << "Works on Torvane projects and the core plug-in without the main window.\n\n"
           << "Commands:\n";
    for (const CliCommand *command : kCommands) {
        stream << "  " << command->name << ' ' << command->usage << '\n'
               << "      " << command->summary << '\n';
    }
    stream << "\nExit codes: 0 success, 1 failure, 2 usage error.\n";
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
} // namespace Cli

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Profile::setCompanyKey();
    // Error texts come from the English bundle beside the program.
    QResource::registerResource(QCoreApplication::applicationDirPath() + QStringLiteral("/MainRes.rcc"));
    Utils::ReloadStrings();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printHelp(Cli::err());
        return Cli::kUsage;
    }
    const QString name = args.takeFirst();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
        printHelp(Cli::out());
        return Cli::kSuccess;
    }
    for (const CliCommand *command : kCommands) {
        if (name == QLatin1String(command->name)) {
            const int code = command->run(args);
            Cli::out().flush();
            Cli::err().flush();
            return code;
        }
    }
    Cli::err() << "torvane-cli: unknown command '" << name << "'. Try torvane-cli --help." << Qt::endl;
    return Cli::kUsage;
}
