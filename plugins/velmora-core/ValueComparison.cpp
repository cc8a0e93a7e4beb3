/*
 * Compares the stored values of two drives and writes one text per difference. A comparison first
 * merges the names known to the model and to either side, then tests each name once, so a value
 * missing on one side is found too. Labels, decimals and units come from this side's model; where
 * it has no entry, the raw name and plain number are used.
 */
#include "ValueComparison.h"

#include "DriveContext.h"
#include "DriveData.h"
#include "DriveModel.h"
#include "PropertyGroup.h"

namespace {
QStringList namesOf(const CPropertyGroup *group)
{
    return group ? group->GetNames() : QStringList();
}

QString valueText(const DriveContext &context, const CPropertyGroup *group, const QString &name,
                  const ParameterInfo *info)
{
    // "Not set" is kept apart from a stored 0, so the default given to GetInt below is never what
    // is shown.
    if (!group || !group->Contains(name))
        return context.Text(IDS_VELMORA_VALUE_NOT_SET);
    const int value = group->GetInt(name, 0);
    if (!info)
        return QString::number(value);
    const QString number = info->Format(value);
    return info->unit.isEmpty() ? number : number + u' ' + info->unit;
}

bool sameValue(const CPropertyGroup *mine, const CPropertyGroup *theirs, const QString &name)
{
    const bool inMine = mine && mine->Contains(name);
    const bool inTheirs = theirs && theirs->Contains(name);
    // Absent on both sides counts as equal. The values are read only when both sides have the
    // name, so neither pointer is null there.
    return inMine == inTheirs && (!inMine || mine->GetInt(name, 0) == theirs->GetInt(name, 0));
}

// Names in this side's order, then the other side's extra names.
QStringList unionOf(const QStringList &first, const QStringList &second)
{
    // {A, B} and {B, C} give {A, B, C}: shared names keep their place in the first list.
    QStringList names = first;
    for (const QString &name : second) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList groupNames(const CDriveData &mine, const CDriveData &theirs)
{
    // Groups are matched by their English name whatever the interface language; the translated
    // label is chosen only for output.
    QStringList modelOrder;
    if (const CDriveModel *model = mine.GetModel()) {
        for (const ParameterGroupInfo &group : model->GetGroups())
            modelOrder.append(group.name.en);
    }
    QStringList stored;
    // Stored groups are added even when the model does not list them, or their differences would
    // go unreported.
    for (const CDriveData *data : {&mine, &theirs}) {
        for (const auto &[name, group] : data->GetGroups())
            stored.append(name);
    }
    return unionOf(modelOrder, stored);
}

const ParameterGroupInfo *groupInfo(const CDriveData &data, const QString &name)
{
    return data.GetModel() ? data.GetModel()->FindGroup(name) : nullptr;
}

} // namespace

namespace ValueComparison {

QStringList CompareGroups(const DriveContext &context, const CPropertyGroup *mine, const CPropertyGroup *theirs,
                          const ParameterGroupInfo *info)
{
    QStringList codes;
    if (info) {
        for (const ParameterInfo &parameter : info->parameters)
            codes.append(parameter.code);
    }
    // The model's codes lead, then this side's extras, then the other side's.
    codes = unionOf(unionOf(codes, namesOf(mine)), namesOf(theirs));
    QStringList differences;
    for (const QString &code : codes) {
        if (sameValue(mine, theirs, code))
            continue;
        const ParameterInfo *parameter = info ? info->FindParameter(code) : nullptr;
        // Passing all the texts in one arg call keeps a percent sign inside a name or unit from
        // being taken for a placeholder.
        differences.append(context.Text(IDS_VELMORA_DIFF_PARAMETER)
                               .arg(code, parameter ? context.Text(parameter->name) : QString(),
                                    valueText(context, mine, code, parameter),
                                    valueText(context, theirs, code, parameter)));
    }
    return differences;
}

QStringList CompareDrives(const DriveContext &context, const CDriveData &mine, const CDriveData &theirs)
{
    QStringList differences;
    if (mine.GetModelName() != theirs.GetModelName() || mine.GetVersionName() != theirs.GetVersionName())
        differences.append(context.Text(IDS_VELMORA_DIFF_MODEL)
                               .arg(mine.GetModelName(), mine.GetVersionName(), theirs.GetModelName(),
                                    theirs.GetVersionName()));
    for (const QString &name : groupNames(mine, theirs)) {
        // Null for a group this side's model lacks; the comparison still runs, on names and plain
        // numbers alone.
        const ParameterGroupInfo *info = groupInfo(mine, name);
        const QString label = info ? context.Text(info->name) : name;
        const QStringList inGroup = CompareGroups(context, mine.FindGroup(name), theirs.FindGroup(name), info);
        for (const QString &difference : inGroup)
            differences.append(context.Text(IDS_VELMORA_DIFF_IN_GROUP).arg(label, difference));
    }
    return differences;
}

} // namespace ValueComparison
