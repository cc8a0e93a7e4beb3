#pragma once

#include <QString>

// The rules for the names the plug-in gives drives.
namespace DriveNames {
// The stored prefix (PluginOpt::kDrivePrefix), or its default when none (or
// an unusable one) is stored.
QString Prefix();
// Whether the name passes the rule for every name brought in
// (ItemNames::Check in pellux/NameHelper.h).
bool IsValid(const QString &name);
} // namespace DriveNames
