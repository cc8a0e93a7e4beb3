#include "items/DriveNames.h"

#include "model/PluginOptionKeys.h"

#include "pellux/AppOptions.h"
#include "pellux/NameHelper.h"

namespace DriveNames {

QString Prefix()
{
    const QString stored = CAppOptions::GetInstance().Get(PluginOpt::kDrivePrefix);
    return IsValid(stored) ? stored : PluginOpt::kDrivePrefix.defaultValue;
}

bool IsValid(const QString &name)
{
    // The explorer's rename holds names to the same rule, so a drive made
    // here can always be renamed back to its own name.
    return ItemNames::Check(name) == ItemNames::Fault::None;
}

} // namespace DriveNames
