#pragma once

#include "model/DriveState.h"

#include <QString>

#include <map>
#include <memory>

class CDriveModel;
class CPropertyGroup;

// One value of a drive before and after a change; none before when the
// change brings the value.
struct ValueChange
{
    QString group;
    QString code;
    std::optional<int> before;
    int after;
};

// A drive's model and version and its values: one property group per
// parameter group of its model (named after the group), plus any group the
// shell asks for.
class CDriveValues
{
public:
    CDriveValues();
    ~CDriveValues();

    CDriveValues(const CDriveValues &) = delete;
    CDriveValues &operator=(const CDriveValues &) = delete;

    // Groups of settings, not of drive values: comparisons pass them over.
    static bool IsSettingsGroup(const QString &name) { return name.startsWith(u"DRIVE:"); }

    const CDriveModel *GetModel() const { return m_pModel; }
    // Also takes the model's name and version.
    void SetModel(const CDriveModel *model);
    // As created or stored, also for a model that this plug-in lacks.
    QString GetModelName() const { return m_strModelName; }
    QString GetVersionName() const { return m_strVersionName; }
    // Made on first use.
    CPropertyGroup *Group(const QString &name);
    // Null when the group was never made.
    const CPropertyGroup *FindGroup(const QString &name) const;
    const std::map<QString, std::unique_ptr<CPropertyGroup>> &GetGroups() const { return m_groups; }
    // Gives every parameter of the model that has no value its default;
    // all of them when resetAll is true.
    void ApplyDefaults(bool resetAll);
    DriveState GetState() const;
    // Replaces model, version and every value; the groups it lacks go.
    void SetState(const DriveState &state);
    // What setting the value would change; none when the drive holds it already.
    std::optional<ValueChange> ChangeOf(const QString &group, const QString &code, int value) const;
    // Gives the values their state after the changes, or back before them.
    void Apply(const std::vector<ValueChange> &changes, bool after);

protected:
    void SetNames(const QString &model, const QString &version);

private:
    const CDriveModel *m_pModel = nullptr; // not owned: the catalogue's; null for an unknown model
    std::map<QString, std::unique_ptr<CPropertyGroup>> m_groups;
    QString m_strModelName;
    QString m_strVersionName;
};
