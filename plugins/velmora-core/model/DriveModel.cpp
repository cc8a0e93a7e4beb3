/*
 * Holds a drive model's parameter groups as read and answers look-ups in them by name or place.
 * The texts of defaults and ranges are made in the constructor, since the groups do not change
 * afterwards; link settings come separately.
 */
#include "model/DriveModel.h"

CDriveModel::CDriveModel(const QString &model, const QString &version, const LocalText &description,
                         const QList<ParameterGroupInfo> &groups)
    : m_strModel(model), m_strVersion(version), m_description(description), m_groups(groups)
{
    m_rangeTexts.reserve(m_groups.size());
    for (const ParameterGroupInfo &group : m_groups) {
        // An empty group gets its empty list too, so that both lists keep the same indexes.
        QList<ParameterRangeTexts> &texts = m_rangeTexts.emplace_back();
        texts.reserve(group.parameters.size());
        for (const ParameterInfo &parameter : group.parameters)
            texts.append({parameter.Format(parameter.defaultValue), parameter.Format(parameter.minimum),
                          parameter.Format(parameter.maximum)});
    }
}

// Case counts, and of two groups with the same name the first is found.
qsizetype CDriveModel::IndexOfGroup(const QString &name) const
{
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).name.en == name)
            return i;
    }
    return -1;
}

// The pointer leads into the model's own list and lasts no longer than the model.
const ParameterGroupInfo *CDriveModel::FindGroup(const QString &name) const
{
    const qsizetype index = IndexOfGroup(name);
    return index < 0 ? nullptr : &m_groups.at(index);
}

void CDriveModel::SetLinkSettings(const ModelIdentity &identity, const ModelLinkLimits &limits)
{
    m_identity = identity;
    m_limits = limits;
}

int CDriveModel::GetParameterCount() const
{
    int count = 0;
    for (const ParameterGroupInfo &group : m_groups)
        count += int(group.parameters.size());
    return count;
}
