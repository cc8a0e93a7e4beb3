/*
 * Compares the stored integers of two drives or groups, and turns values or differences into texts
 * for display. A group that was never made comes as a null pointer, which the helpers read as a
 * group without values. CompareDrives walks the groups of both sides and calls CompareGroups just
 * for those that SameGroups finds unequal. The listing functions go by the drive's own model
 * instead and return nothing without one. Equality is judged on the integers, so texts are made
 * only for what is returned.
 */
#include "model/ValueComparison.h"

#include "model/DriveModel.h"
#include "model/DriveValues.h"
#include "model/PluginText.h"
#include "model/PropertyGroup.h"

#include <algorithm>

namespace {
QStringList namesOf(const CPropertyGroup *group)
{
    return group ? group->GetNames() : QStringList();
}

std::optional<int> storedValue(const CPropertyGroup *group, const QString &name)
{
    // The 0 is only a first guess at the position; Find falls back to a lookup by name, so the
    // order of the group does not matter.
    return group ? group->Find(name, 0) : std::nullopt;
}

// The bare number as the model shows it; empty when not set.
QString valueText(const CPropertyGroup *group, const QString &name, const ParameterInfo *info)
{
    const std::optional<int> value = storedValue(group, name);
    if (!value)
        return {};
    return info ? info->Format(*value) : QString::number(*value);
}

// As the views show it; empty when not set.
QString shownText(const IPluginText &texts, const CPropertyGroup *group, const QString &name, const ParameterInfo *info)
{
    const std::optional<int> value = storedValue(group, name);
    if (!value)
        return {};
    return info ? info->ShownText(*value, texts) : QString::number(*value);
}

// Bit 1 is set when theirs lacks the name, bit 2 when mine does: 0 means both have it, 1 only
// mine, 2 only theirs. CompareGroups never gets 3, as sameValue has already skipped a name that
// both lack.
int missingBits(const CPropertyGroup *mine, const CPropertyGroup *theirs, const QString &name)
{
    return (theirs && theirs->Contains(name) ? 0 : 1) | (mine && mine->Contains(name) ? 0 : 2);
}

// Two absent values count as equal, but an absent value differs from any stored one, even a stored
// 0. That is why presence is compared before the numbers; the 0 given to GetInt is never returned,
// as both names are known to be there.
bool sameValue(const CPropertyGroup *mine, const CPropertyGroup *theirs, const QString &name)
{
    const bool inMine = mine && mine->Contains(name);
    const bool inTheirs = theirs && theirs->Contains(name);
    return inMine == inTheirs && (!inMine || mine->GetInt(name, 0) == theirs->GetInt(name, 0));
}

// Names in this side's order, then the other side's extra names.
QStringList unionOf(const QStringList &first, const QStringList &second)
{
    // Each name is checked against the growing list, so repeats within the second list go too: {A,
    // B} and {B, C, C} give {A, B, C}.
    QStringList names = first;
    for (const QString &name : second) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Only this side's model sets the order; other groups follow as they are stored. A group that just
// the other side's model has, and neither drive stores, is left out without loss, since two absent
// groups are equal.
QStringList groupNames(const CDriveValues &mine, const CDriveValues &theirs)
{
    QStringList modelOrder;
    if (const CDriveModel *model = mine.GetModel()) {
        for (const ParameterGroupInfo &group : model->GetGroups())
            modelOrder.append(group.name.en);
    }
    QStringList stored;
    for (const CDriveValues *data : {&mine, &theirs}) {
        for (const auto &[name, group] : data->GetGroups()) {
            // SameDrives skips the stored settings groups by the same test. The two have to agree,
            // or it could report a difference that the list does not show.
            if (!CDriveValues::IsSettingsGroup(name))
                stored.append(name);
        }
    }
    return unionOf(modelOrder, stored);
}

// A drive without a model gives null here, so callers must be ready to work without a description
// of the group.
const ParameterGroupInfo *groupInfo(const CDriveValues &data, const QString &name)
{
    return data.GetModel() ? data.GetModel()->FindGroup(name) : nullptr;
}

// The value texts stay empty when the group lacks the parameter, while the default and the range
// come from the model in any case. Such a value is marked as changed unless the parameter is
// read-only.
ParameterValue listed(const IPluginText &texts, const ParameterGroupInfo &group, const CPropertyGroup *values,
                      const ParameterInfo &parameter)
{
    ParameterValue value;
    value.group = group.name.en;
    value.groupName = texts.Text(group.name);
    value.code = parameter.code;
    value.name = texts.Text(parameter.name);
    value.value = valueText(values, parameter.code, &parameter);
    value.shown = shownText(texts, values, parameter.code, &parameter);
    value.unit = parameter.unit;
    value.defaultValue = parameter.Format(parameter.defaultValue);
    value.shownDefault = parameter.ShownText(parameter.defaultValue, texts);
    value.minimum = parameter.Format(parameter.minimum);
    value.maximum = parameter.Format(parameter.maximum);
    value.changed = ValueComparison::DiffersFromDefault(values, parameter);
    return value;
}

} // namespace

namespace ValueComparison {

QList<ParameterValue> ListValues(const IPluginText &texts, const CDriveValues &data)
{
    QList<ParameterValue> values;
    if (!data.GetModel())
        return values;
    for (const ParameterGroupInfo &group : data.GetModel()->GetGroups()) {
        // Maker groups are left out only here; ListGroupValues still lists one when it is asked
        // for by name.
        if (!group.maker)
            values += ListGroupValues(texts, data, group.name.en);
    }
    return values;
}

QList<ParameterValue> ListGroupValues(const IPluginText &texts, const CDriveValues &data, const QString &group)
{
    QList<ParameterValue> values;
    const ParameterGroupInfo *info = groupInfo(data, group);
    if (!info)
        return values;
    // May be null for a group of the model that the drive never stored. Its parameters are listed
    // all the same, with empty values.
    const CPropertyGroup *stored = data.FindGroup(group);
    for (const ParameterInfo &parameter : info->parameters)
        values.append(listed(texts, *info, stored, parameter));
    return values;
}

bool DiffersFromDefault(const CPropertyGroup *values, const ParameterInfo &parameter, size_t expected)
{
    // The drive sets a read-only value: the model's default is only what it
    // holds until the drive is read, not a setting it could differ from.
    if (parameter.readOnly)
        return false;
    // The value texts compared, without making them: a value missing from
    // the group has the empty text, and Format gives each number its own text.
    const std::optional<int> value = values ? values->Find(parameter.code, expected) : std::nullopt;
    // With a default of 50, a stored 50 gives false; a stored 60 and a missing value both give
    // true.
    return !value || *value != parameter.defaultValue;
}

int CountChanged(const CDriveValues &data, bool withMakerGroups)
{
    if (!data.GetModel())
        return 0;
    int count = 0;
    for (const ParameterGroupInfo &group : data.GetModel()->GetGroups()) {
        if (group.maker && !withMakerGroups)
            continue;
        const CPropertyGroup *stored = data.FindGroup(group.name.en);
        // The parameter's place in the model is passed as the expected position, so values stored
        // in the model's order are found at the first look; others are still found by name.
        for (qsizetype i = 0; i < group.parameters.size(); ++i)
            count += DiffersFromDefault(stored, group.parameters.at(i), size_t(i)) ? 1 : 0;
    }
    return count;
}

QList<ValueDifference> CompareGroups(const IPluginText &texts, const QString &group, const CPropertyGroup *mine,
                                     const CPropertyGroup *theirs, const ParameterGroupInfo *info,
                                     const ParameterGroupInfo *theirInfo)
{
    const auto codesOf = [](const ParameterGroupInfo *side) {
        QStringList codes;
        for (const ParameterInfo &parameter : side ? side->parameters : QList<ParameterInfo>())
            codes.append(parameter.code);
        return codes;
    };
    // The nesting sets the order of the result: this side's model, the other model's extra codes,
    // then stored codes that no model describes. Models with {A, B} and {B, C} and a stored X give
    // A, B, C, X.
    const QStringList codes = unionOf(unionOf(unionOf(codesOf(info), codesOf(theirInfo)), namesOf(mine)),
                                      namesOf(theirs));
    // The group's title comes from this side's model if it has the group, else from the other's;
    // with neither, the raw group name is shown.
    const ParameterGroupInfo *named = info ? info : theirInfo;
    QList<ValueDifference> differences;
    for (const QString &code : codes) {
        if (sameValue(mine, theirs, code))
            continue;
        // Each side's own model tells the parameter that only it has.
        const ParameterInfo *parameter = info ? info->FindParameter(code) : nullptr;
        if (!parameter && theirInfo)
            parameter = theirInfo->FindParameter(code);
        ValueDifference difference;
        difference.group = group;
        difference.groupName = named ? texts.Text(named->name) : group;
        difference.code = code;
        // Both sides are formatted by the one parameter chosen above, so the two texts follow the
        // same scale and choices even when the models describe the code differently.
        difference.left = shownText(texts, mine, code, parameter);
        difference.right = shownText(texts, theirs, code, parameter);
        difference.nMissing = missingBits(mine, theirs, code);
        if (parameter) {
            difference.name = texts.Text(parameter->name);
            difference.unit = parameter->unit;
            difference.defaultValue = parameter->ShownText(parameter->defaultValue, texts);
        }
        differences.append(difference);
    }
    return differences;
}

QList<ValueDifference> CompareDrives(const IPluginText &texts, const CDriveValues &mine, const CDriveValues &theirs)
{
    QList<ValueDifference> differences;
    // A different model or version adds an entry but does not end the comparison: the groups below
    // are still compared by name.
    if (mine.GetModelName() != theirs.GetModelName() || mine.GetVersionName() != theirs.GetVersionName()) {
        ValueDifference model;
        model.name = texts.Text(IDS_VELMORA_DIFF_MODEL_VERSION);
        model.left = mine.GetModelName() + u' ' + mine.GetVersionName();
        model.right = theirs.GetModelName() + u' ' + theirs.GetVersionName();
        differences.append(model);
    }
    for (const QString &name : groupNames(mine, theirs)) {
        const CPropertyGroup *mineGroup = mine.FindGroup(name);
        const CPropertyGroup *theirGroup = theirs.FindGroup(name);
        // Most groups of a drive that differs are equal: skip listing them.
        if (!SameGroups(mineGroup, theirGroup))
            differences += CompareGroups(texts, name, mineGroup, theirGroup, groupInfo(mine, name),
                                         groupInfo(theirs, name));
    }
    return differences;
}

// A null group equals an empty one, as neither holds a value; against a group with even one value
// it is different. Two existing groups are equal whatever the order of their entries.
bool SameGroups(const CPropertyGroup *mine, const CPropertyGroup *theirs)
{
    if (mine && theirs)
        return *mine == *theirs;
    const CPropertyGroup *only = mine ? mine : theirs;
    return !only || only->GetEntries().empty();
}

bool SameDrives(const CDriveValues &mine, const CDriveValues &theirs)
{
    if (mine.GetModelName() != theirs.GetModelName() || mine.GetVersionName() != theirs.GetVersionName())
        return false;
    // Sees only the groups that the first side stores. One that the second lacks reaches
    // SameGroups with null, so it passes when empty and fails when it holds a value.
    const auto sameIn = [](const CDriveValues &first, const CDriveValues &second) {
        for (const auto &[name, group] : first.GetGroups()) {
            if (!CDriveValues::IsSettingsGroup(name) && !SameGroups(group.get(), second.FindGroup(name)))
                return false;
        }
        return true;
    };
    // A group of the second side that the first lacks is checked from there.
    return sameIn(mine, theirs) && sameIn(theirs, mine);
}

} // namespace ValueComparison
