/*
 * Runs the command-line program to its end, with optional input and output redirection, and
 * returns its exit code and output.
 */
#include "support/CliRunner.h"

#include "support/TestEnvironment.h"

#include <QProcess>

QString cliProgram()
{
    return TestEnvironment::binDir() + QStringLiteral("/torvane-cli");
}

CliResult runCli(const QStringList &args)
{
    return runCli(args, {});
}

CliResult runCli(const QStringList &args, const CliStreams &streams)
{
    QProcess process;
    if (!streams.outputFile.isEmpty())
        process.setStandardOutputFile(streams.outputFile);
    process.start(cliProgram(), args);
    process.write(streams.input);
    // Ends the input, so a program that reads until end of file can finish instead of waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString().toUtf8()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
