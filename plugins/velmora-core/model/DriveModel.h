#pragma once

#include "model/ParameterInfo.h"

#include "host/IModelCatalog.h"

#include <QList>
#include <QString>

#include <utility>

// How a drive of the model tells the link who it is.
struct ModelIdentity
{
    enum class Kind {
        registers, // model and version as text in holding registers 0 to 5
        deviceId,  // Modbus device identification (function 43/14)
        modelCode, // a number in one holding register; each model file holds its code
        none,      // nothing: the user confirms the model
    };
    Kind kind = Kind::registers;
    int modelObject = 1; // deviceId: the object ids that hold the model and the version
    int versionObject = 2;
    int codeRegister = -1; // modelCode: the register and this model's code in it
    int code = 0;
};

// How the link talks to a drive of the model.
struct ModelLinkLimits
{
    int maxRegisters = 125;               // per read request
    int pauseMs = 0;                      // between two requests
    QList<std::pair<int, int>> neverRead; // first and last register of each range
};

// A parameter's default and range as its Format gives them.
struct ParameterRangeTexts
{
    QString defaultValue;
    QString minimum;
    QString maximum;
};

// One drive model in one firmware version, as read from its model file.
class CDriveModel : public IModelDescription
{
public:
    CDriveModel(const QString &model, const QString &version, const LocalText &description,
                const QList<ParameterGroupInfo> &groups);

    QString GetModel() const override { return m_strModel; }
    QString GetVersion() const override { return m_strVersion; }

    const LocalText &GetDescription() const { return m_description; }
    const ModelIdentity &GetIdentity() const { return m_identity; }
    const ModelLinkLimits &GetLinkLimits() const { return m_limits; }
    void SetLinkSettings(const ModelIdentity &identity, const ModelLinkLimits &limits);
    // In the order of the model file.
    const QList<ParameterGroupInfo> &GetGroups() const { return m_groups; }
    int GetParameterCount() const;
    // By the group's item name (its English name); null when unknown.
    const ParameterGroupInfo *FindGroup(const QString &name) const;
    // Its place in GetGroups(); -1 when unknown.
    qsizetype IndexOfGroup(const QString &name) const;
    // Of a parameter, both places in the model's order: made once, as every
    // list of a drive's values holds them.
    const ParameterRangeTexts &GetRangeTexts(qsizetype group, qsizetype parameter) const
    {
        return m_rangeTexts.at(group).at(parameter);
    }

private:
    QString m_strModel;
    QString m_strVersion;
    LocalText m_description;
    ModelIdentity m_identity;
    ModelLinkLimits m_limits;
    QList<ParameterGroupInfo> m_groups;
    QList<QList<ParameterRangeTexts>> m_rangeTexts; // in the order of m_groups
};
