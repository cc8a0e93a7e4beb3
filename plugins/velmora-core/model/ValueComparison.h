#pragma once

#include "pellux/ParameterValue.h"
#include "pellux/ValueDifference.h"

#include <QList>

class CDriveValues;
class CPropertyGroup;
class IPluginText;
struct ParameterGroupInfo;
struct ParameterInfo;

// The values that differ between two drives or two groups, in the order of
// this side's model (values only the other side has come last).
namespace ValueComparison {
// Either group may be null (never made): all its values count as not set.
// Each difference names the group.
// Names come in the interface language.
QList<ValueDifference> CompareGroups(const IPluginText &texts, const QString &group, const CPropertyGroup *mine,
                                     const CPropertyGroup *theirs, const ParameterGroupInfo *info,
                                     const ParameterGroupInfo *theirInfo);
// Model and version first (no group, no code), then every group.
QList<ValueDifference> CompareDrives(const IPluginText &texts, const CDriveValues &mine, const CDriveValues &theirs);
// True when the lists above would be empty; without making them.
bool SameGroups(const CPropertyGroup *mine, const CPropertyGroup *theirs);
bool SameDrives(const CDriveValues &mine, const CDriveValues &theirs);
// Every value of the drive's model outside the maker groups, in the model's
// order, in the same text form as the differences.
QList<ParameterValue> ListValues(const IPluginText &texts, const CDriveValues &data);
// The values of one group of the drive's model, as above.
QList<ParameterValue> ListGroupValues(const IPluginText &texts, const CDriveValues &data, const QString &group);
// True when the stored value, in the text form above, is not its default's;
// a value not set counts as changed, as in the lists. Never for a read-only
// value.
// expected: where the value usually is in the group (its place in the
// model's order), looked at first.
bool DiffersFromDefault(const CPropertyGroup *values, const ParameterInfo &parameter, size_t expected = 0);
// How many values of the drive's model differ from their defaults; the
// maker groups count only when asked for.
int CountChanged(const CDriveValues &data, bool withMakerGroups);
} // namespace ValueComparison
