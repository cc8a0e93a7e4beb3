#include "support/CliRunner.h"

#include "support/TestEnvironment.h"

#include <QProcess>

CliResult runCli(const QStringList &args)
{
    QProcess process;
    process.start(TestEnvironment::binDir() + QStringLiteral("/torvane-cli"), args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString().toUtf8()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
