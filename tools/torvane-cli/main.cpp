#include "tools/torvane-cli/CliCommand.h"

#include "framework/Profile.h"
#include "pellux/Utils.h"
#include "project/FileStatus.h"

#include <QFile>
#include <QFileDevice>
#include <QGuiApplication>
#include <QResource>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace {
// Wherever the options put the format, an export to PDF has "--format pdf"
// in its arguments.
bool mayExportPdf(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], kExportCommand.name) != 0)
        return false;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--format") == 0 && std::strcmp(argv[i + 1], "pdf") == 0)
            return true;
    }
    return false;
}

// Only a PDF needs fonts, and never a display; the rest runs on the core.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (!mayExportPdf(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The plug-in's and the project layer's warnings give the reasons behind a
// command's own message; debug lines and Qt's own remarks are for developers.
void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool ours = context.category && std::strncmp(context.category, "torvane.", 8) == 0;
    if (type == QtFatalMsg || (ours && (type == QtWarningMsg || type == QtCriticalMsg)))
        Cli::err() << context.category << ": " << message << Qt::endl;
}

// Started with standard output closed (">&-"), the first file the command
// opened would take its place and receive what it prints.
bool standardOutputIsClosed()
{
    QFile out;
    return !out.open(1, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || FileStatus::Of(out).error == EBADF;
}

// A path that is not UTF-8 cannot be told apart from another once decoded.
int firstNonUtf8Argument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder decodes only when its result becomes a string.
        const QString decoded = utf8(QByteArrayView(argv[i]));
        if (utf8.hasError())
            return i;
    }
    return 0;
}

const std::array kCommands = {&kModelsCommand,   &kModelCommand, &kCrcCommand,     &kListCommand,     &kVerifyCommand,
                              &kExtractCommand,  &kPackCommand,  &kNewCommand,     &kTreeCommand,     &kDumpCommand,
                              &kMigrateCommand,  &kDiffCommand,  &kHistoryCommand, &kSnapshotCommand, &kExportCommand,
                              &kTextconvCommand, &kDriveCommand, &kLineCommand};

void printHelp(QTextStream &stream)
{
    stream << "Usage: torvane-cli COMMAND [ARGUMENTS]\n\n"
           << "Works on Torvane projects and the core plug-in without the main window.\n\n"
           << "Commands:\n";
    for (const CliCommand *command : kCommands) {
        stream << "  " << command->name << ' ' << command->usage << '\n' << "      " << command->summary << '\n';
    }
    stream << "\nExit codes: 0 success, 1 failure (a file that was to be written is as it was), 2 usage error,\n"
           << "3 the file was written but its folder could not be synced (a power loss may still undo it).\n";
}

// The system's text for the failed write to standard output.
QString outputError()
{
    const auto *device = qobject_cast<const QFileDevice *>(Cli::out().device());
    if (device && device->error() != QFileDevice::NoError)
        return device->errorString();
    // Reached when the device recorded no error of its own, for instance when only the C stream
    // noticed the failure.
    return QString::fromStdString(std::system_category().message(EIO));
}

// Output that cannot be written (a full disk, /dev/full) fails only when it
// is flushed, so a command's result holds only once everything is out.
int finish(int code)
{
    Cli::out().flush();
    // The order matters: the text stream empties into stdout's buffer first, and fflush() then
    // passes that on to the system. ferror() also catches an error left by an earlier write.
    const bool written = Cli::out().status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        Cli::err() << "torvane-cli: cannot write to standard output: " << outputError() << Qt::endl;
        code = Cli::kFailure;
    }
    Cli::err().flush();
    return code;
}
} // namespace

int main(int argc, char *argv[])
{
    if (standardOutputIsClosed()) {
        std::fputs("torvane-cli: standard output is closed; nothing was read or written.\n", stderr);
        return Cli::kFailure;
    }
    qInstallMessageHandler(filterMessage);
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    if (const int at = firstNonUtf8Argument(argc, argv)) {
        Cli::err() << "torvane-cli: argument " << at
                   << " is not valid UTF-8; give names and paths in UTF-8. Nothing was read or written." << Qt::endl;
        return Cli::kUsage;
    }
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
        return finish(Cli::kSuccess);
    }
    for (const CliCommand *command : kCommands) {
        if (name == QLatin1String(command->name))
            return finish(command->run(args));
    }
    Cli::err() << "torvane-cli: unknown command '" << name << "'. Try torvane-cli --help." << Qt::endl;
    return Cli::kUsage;
}
