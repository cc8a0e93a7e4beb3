/*
 * Keeps program options in memory as a map from key to value, with QSettings as the store behind
 * it. Load replaces the map with one settings group and Store writes it back; the getters and
 * setters in between work on the map alone. A change therefore lasts beyond the program only after
 * Store. The typed Get and Set overloads take name and default from an Opt::Key and forward to the
 * string-keyed ones.
 */
#include "pellux/AppOptions.h"

#include "framework/AppOptionKeys.h"

#include <QSettings>

namespace {
// A profile path ends in a separator ("Options\"); QSettings groups use '/'.
QString groupOf(const QString &path)
{
    // "\Options\View\" becomes "Options/View"; a path of separators alone becomes empty.
    QString group = path;
    group.replace(u'\\', u'/');
    while (group.endsWith(u'/'))
        group.chop(1);
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    return group;
}
} // namespace

CAppOptions &CAppOptions::GetInstance()
{
    static CAppOptions instance;
    return instance;
}

void CAppOptions::Load(const QString &path)
{
    m_values.clear();
    QSettings settings;
    settings.beginGroup(groupOf(path));
    // Takes the keys directly in the group, not those of nested groups.
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_values.insert(key, settings.value(key));
}

void CAppOptions::Store(const QString &path) const
{
    QSettings settings;
    settings.beginGroup(groupOf(path));
    // Keys in the group that the map does not hold are left as they are.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

quint32 CAppOptions::GetOpt(const QString &key, quint32 defaultValue) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return defaultValue;
    bool ok = false;
    // Negative numbers typed into the profile wrap, as a DWORD would.
    const qint64 value = it->toLongLong(&ok);
    // Only the low 32 bits are kept: -1 gives 4294967295, and 4294967297 gives 1. A value that is
    // no whole number, such as "abc", gives the default.
    return ok ? quint32(value) : defaultValue;
}

void CAppOptions::SetOpt(const QString &key, quint32 value)
{
    // Widened to 64 bits signed, so 4294967295 stays positive and reads back unchanged.
    m_values.insert(key, qint64(value));
}

QString CAppOptions::GetOptStr(const QString &key, const QString &defaultValue) const
{
    const auto it = m_values.constFind(key);
    // The default stands in for a missing key; a stored empty string is returned as it is.
    return it == m_values.cend() ? defaultValue : it->toString();
}

void CAppOptions::SetOptStr(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

quint32 CAppOptions::Get(const Opt::Key<quint32> &option) const
{
    return GetOpt(option.name, option.defaultValue);
}

void CAppOptions::Set(const Opt::Key<quint32> &option, quint32 value)
{
    SetOpt(option.name, value);
}

QString CAppOptions::Get(const Opt::Key<QString> &option) const
{
    return GetOptStr(option.name, option.defaultValue);
}

void CAppOptions::Set(const Opt::Key<QString> &option, const QString &value)
{
    SetOptStr(option.name, value);
}
