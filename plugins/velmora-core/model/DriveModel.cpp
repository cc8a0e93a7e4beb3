#include "model/DriveModel.h"

CDriveModel::CDriveModel(const QString &model, const QString &version, const LocalText &description,
                         const QList<ParameterGroupInfo> &groups)
    : m_strModel(model), m_strVersion(version), m_description(description), m_groups(groups)
{
}

const ParameterGroupInfo *CDriveModel::FindGroup(const QString &name) const
{
    for (const ParameterGroupInfo &group : m_groups) {
        if (group.name.en == name)
            return &group;
    }
    return nullptr;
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
