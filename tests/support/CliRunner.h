#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the built torvane-cli and collects what it printed.
struct CliResult
{
    int exitCode; // -1 when it did not finish normally
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// Where a run's standard streams lead other than to the test.
struct CliStreams
{
    QByteArray input;   // written to standard input, a pipe, which is then closed
    QString outputFile; // takes standard output when set (out stays empty)
};

CliResult runCli(const QStringList &args);
CliResult runCli(const QStringList &args, const CliStreams &streams);
// The path of the built program, for tests that run several at once.
QString cliProgram();
