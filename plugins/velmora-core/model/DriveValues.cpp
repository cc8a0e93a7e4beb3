/*
 * Keeps a drive's values in named groups that are created on demand, and moves them between
 * states. ChangeOf describes a change without making it, and Apply carries out a list of such
 * changes or takes them back; GetState and SetState copy everything at once. Groups are held by
 * pointer, so a group's address stays the same until SetState drops it.
 */
#include "model/DriveValues.h"

#include "model/DriveModel.h"
#include "model/PropertyGroup.h"

CDriveValues::CDriveValues() = default;

CDriveValues::~CDriveValues() = default;

void CDriveValues::SetModel(const CDriveModel *model)
{
    // A null model leaves the names as they are, so they can still tell which model the drive had.
    m_pModel = model;
    if (model)
        SetNames(model->GetModel(), model->GetVersion());
}

void CDriveValues::SetNames(const QString &model, const QString &version)
{
    m_strModelName = model;
    m_strVersionName = version;
}

CPropertyGroup *CDriveValues::Group(const QString &name)
{
    std::unique_ptr<CPropertyGroup> &entry = m_groups[name];
    if (!entry)
        entry = std::make_unique<CPropertyGroup>();
    return entry.get();
}

const CPropertyGroup *CDriveValues::FindGroup(const QString &name) const
{
    const auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

void CDriveValues::ApplyDefaults(bool resetAll)
{
    if (!m_pModel)
        return;
    for (const ParameterGroupInfo &info : m_pModel->GetGroups()) {
        CPropertyGroup *values = Group(info.name.en);
        for (qsizetype i = 0; i < info.parameters.size(); ++i) {
            const ParameterInfo &parameter = info.parameters[i];
            if (resetAll || !values->Contains(parameter.code, size_t(i)))
                values->SetInt(parameter.code, parameter.defaultValue);
        }
    }
}

DriveState CDriveValues::GetState() const
{
    DriveState state{m_pModel, m_strModelName, m_strVersionName, {}};
    for (const auto &[name, group] : m_groups)
        state.groups[name] = group->GetEntries();
    return state;
}

std::optional<ValueChange> CDriveValues::ChangeOf(const QString &group, const QString &code, int value) const
{
    const CPropertyGroup *values = FindGroup(group);
    // A missing group or value gives an empty optional, which equals no number, so setting 0 where
    // nothing is stored counts as a change.
    const std::optional<int> before = values ? values->Find(code, 0) : std::nullopt;
    if (before == value)
        return std::nullopt;
    return ValueChange{group, code, before, value};
}

void CDriveValues::Apply(const std::vector<ValueChange> &changes, bool after)
{
    for (const ValueChange &change : changes) {
        CPropertyGroup *values = Group(change.group);
        // Going back, a change without a value before removes the value. The list is walked
        // forwards both ways, so it must name a value only once: after 1 to 2 and 2 to 3, going
        // back would end at 2.
        const std::optional<int> value = after ? std::optional<int>(change.after) : change.before;
        if (value)
            values->SetInt(change.code, *value);
        else
            values->Remove(change.code);
    }
}

void CDriveValues::SetState(const DriveState &state)
{
    m_pModel = state.pModel;
    SetNames(state.modelName, state.versionName);
    // A pointer to a group that the state lacks is invalid from here on.
    std::erase_if(m_groups, [&](const auto &entry) { return !state.groups.contains(entry.first); });
    for (const auto &[name, entries] : state.groups) {
        // The same object: what the shell was handed stays valid.
        CPropertyGroup *values = Group(name);
        *values = CPropertyGroup();
        for (const CPropertyGroup::Entry &entry : entries)
            values->SetInt(entry.name, entry.value);
    }
}
