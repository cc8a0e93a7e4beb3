#include "app/VelmoraCommandLineInfo.h"

namespace {
const QString kDriveProxy = QStringLiteral("DriveProxy");

bool isSwitchPrefix(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'-' || c == u'/';
#else
    // A leading slash begins every absolute path here.
    return c == u'-';
#endif
}
} // namespace

void CVelmoraCommandLineInfo::ParseCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool isSwitch = !argument.isEmpty() && isSwitchPrefix(argument.front());
        ParseParam(isSwitch ? argument.mid(1) : argument, isSwitch, i == arguments.size() - 1);
    }
}

void CVelmoraCommandLineInfo::ParseParam(const QString &param, bool isSwitch, bool isLast)
{
    if (isSwitch) {
        if (QStringView(param).left(kDriveProxy.size()).compare(kDriveProxy, Qt::CaseInsensitive) == 0) {
            m_bDriveProxy = 1;
            // The character after the name separates it from the path, whatever it is.
            m_strProxyFile = param.mid(kDriveProxy.size() + 1);
        }
        if (!param.isEmpty()) {
            ParseLast(isLast);
            return;
        }
    }
    m_strFileName += (param.isEmpty() ? QStringLiteral("-") : param) + u' ';
    ParseLast(isLast);
}

void CVelmoraCommandLineInfo::ParseLast(bool isLast)
{
    if (!isLast)
        return;
    // Trimmed also when a switch came last: a trailing blank would name
    // another file here.
    m_strFileName = m_strFileName.trimmed();
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}
