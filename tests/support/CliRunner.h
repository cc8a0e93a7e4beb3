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

CliResult runCli(const QStringList &args);
