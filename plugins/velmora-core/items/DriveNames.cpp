#include "items/DriveNames.h"

#include "pellux/AppOptions.h"
#include "pellux/NameHelper.h"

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
    // The explorer's rename holds names to the same rule, so a drive made
    // here can always be renamed back to its own name.
    return ItemNames::Check(name) == ItemNames::Fault::None;
}

} // namespace DriveNames
