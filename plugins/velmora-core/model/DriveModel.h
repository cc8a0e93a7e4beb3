#pragma once

#include "model/ParameterInfo.h"

#include "host/IModelCatalog.h"

#include <QList>
#include <QString>

// One drive model in one firmware version, as read from its model file.
class CDriveModel : public IModelDescription
{
public:
    CDriveModel(const QString &model, const QString &version, const LocalText &description,
                const QList<ParameterGroupInfo> &groups);

    QString GetModel() const override { return m_strModel; }
    QString GetVersion() const override { return m_strVersion; }

    const LocalText &GetDescription() const { return m_description; }
    // In the order of the model file.
    const QList<ParameterGroupInfo> &GetGroups() const { return m_groups; }
    // By the group's item name (its English name); null when unknown.
    const ParameterGroupInfo *FindGroup(const QString &name) const;

private:
    QString m_strModel;
    QString m_strVersion;
    LocalText m_description;
    QList<ParameterGroupInfo> m_groups;
};
