// Parses arbitrary arguments (the input's lines, as UTF-8) as the program's
// command line, and checks what the start-up relies on.
#include "app/VelmoraCommandLineInfo.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {
// Empty input still gives one empty argument, as split returns a single empty part.
QStringList argumentsOf(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray &line : input.split('\n'))
        arguments.append(QString::fromUtf8(line));
    return arguments;
}

// Looks for the option separately from the parser, so the two can be compared. A prefix in either
// case counts, such as "-driveproxyX".
bool namesProxy(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("-DriveProxy"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList arguments = argumentsOf(data, size);
    CVelmoraCommandLineInfo info;
    info.ParseCommandLine(arguments);
    if (info.m_strFileName != info.m_strFileName.trimmed())
        __builtin_trap();
    // Traps when both sides agree: FileOpen without a file name, or a file name with another
    // command.
    if ((info.m_nShellCommand == CVelmoraCommandLineInfo::FileOpen) == info.m_strFileName.isEmpty())
        __builtin_trap();
    if ((info.m_bDriveProxy != 0) != namesProxy(arguments))
        __builtin_trap();
    // Without the proxy option there must be no proxy file.
    if (!info.m_bDriveProxy && !info.GetProxyFile().isEmpty())
        __builtin_trap();
    return 0;
}
