#pragma once

#include <QString>
#include <QStringList>

// The command line of the program: the framework's shell command and file
// name, and the switch "DriveProxy" that names an integration file.
class CVelmoraCommandLineInfo
{
public:
    enum ShellCommand { FileNew, FileOpen };

    // Parses the arguments after the program name, one ParseParam each.
    void ParseCommandLine(const QStringList &arguments);
    // One parameter; a switch arrives without its leading "-" (or "/" on
    // Windows).
    void ParseParam(const QString &param, bool isSwitch, bool isLast);

    QString GetProxyFile() const { return m_strProxyFile; }

    // The framework's part.
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;

    int m_bDriveProxy = 0;
    QString m_strProxyFile;

private:
    // What the framework does with a parameter of its own: it knows no
    // switches of its own here and finishes the parse on the last one.
    void ParseLast(bool isLast);
};
