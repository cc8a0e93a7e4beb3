#include "DriveNames.h"

#include "pellux/AppOptions.h"

namespace DriveNames {

QString DefaultPrefix()
{
    return QStringLiteral("Drive");
}

QString Prefix()
{
    const QString stored = CAppOptions::GetInstance().GetOptStr(QString::fromUtf16(kPrefixKey), DefaultPrefix());
    return IsValid(stored) ? stored : DefaultPrefix();
}

bool IsValid(const QString &name)
{
    // The explorer's rename refuses the same names, so a drive made here can
    // always be renamed back to its own name.
    static const QString kRefused = QStringLiteral("/*?<>|\"\\:");
    if (name.trimmed().isEmpty() || name.size() > 100)
        return false;
    for (const QChar c : name) {
        if (kRefused.contains(c) || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace DriveNames
