#pragma once

#include <QSettings>
#include <QString>

// The registry of installed controls: a profile group that maps a class
// identifier to its programmatic identifier. A control's registration entry
// fills it, in the program's own process, so this stays header-only for the
// control files to use.
namespace ComponentRegistry {

inline const QString kGroup = QStringLiteral("ComponentRegistry");

// The empty text when the class is not registered.
inline QString ProgIDFromCLSID(const QString &clsid)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    return settings.value(clsid).toString();
}

inline void RegisterClass(const QString &clsid, const QString &progId)
{
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(clsid, progId);
}

} // namespace ComponentRegistry
