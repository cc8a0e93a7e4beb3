/*
 * Reads and writes settings through a short-lived QSettings per call, so setCompanyKey() has to
 * run first for every call to reach the same store.
 */
#include "framework/Profile.h"

#include <QCoreApplication>

namespace Profile {
namespace {
QString key(const QString &section, const QString &entry)
{
    return section + u'/' + entry;
}
} // namespace

void setCompanyKey()
{
    QCoreApplication::setOrganizationName(QString::fromUtf16(kCompany));
    QCoreApplication::setApplicationName(QString::fromUtf16(kApplication));
}

QString getString(const QString &section, const QString &entry, const QString &defaultValue)
{
    return QSettings().value(key(section, entry), defaultValue).toString();
}

void writeString(const QString &section, const QString &entry, const QString &value)
{
    QSettings().setValue(key(section, entry), value);
}

int getInt(const QString &section, const QString &entry, int defaultValue)
{
    // A missing or non-numeric value leaves ok false and gives the default, while a stored 0 is a
    // success and is returned as 0.
    bool ok = false;
    const int value = QSettings().value(key(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

void writeInt(const QString &section, const QString &entry, int value)
{
    QSettings().setValue(key(section, entry), value);
}

} // namespace Profile
