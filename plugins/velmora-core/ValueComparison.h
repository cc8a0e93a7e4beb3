#pragma once

#include <QString>
#include <QStringList>

class CDriveData;
class CPropertyGroup;
struct DriveContext;
struct ParameterGroupInfo;

// The texts of the detailed comparison: one per value that differs, in the
// order of this side's model (values only the other side has come last),
// in the interface language of the context.
namespace ValueComparison {
// Either group may be null (never made): all its values count as not set.
QStringList CompareGroups(const DriveContext &context, const CPropertyGroup *mine, const CPropertyGroup *theirs,
                          const ParameterGroupInfo *info);
// Model and version first, then every group, each text led by the group's label.
QStringList CompareDrives(const DriveContext &context, const CDriveData &mine, const CDriveData &theirs);
} // namespace ValueComparison
