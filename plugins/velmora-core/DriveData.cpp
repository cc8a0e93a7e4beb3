/*
 * Keeps a drive's model, names and grouped integer values, and saves, loads, copies and restores
 * them. Groups are made on first use by group(), which the writing paths share, while FindGroup()
 * only looks. Store and Load must agree on one sequence: model, version, then for each group its
 * name, a count and that many named integers. Load fills in the names but not the model pointer;
 * it hands the names to the caller, and SetModel() sets the pointer.
 */
#include "DriveData.h"

#include "CommObject.h"
#include "DriveModel.h"
#include "PropertyGroup.h"

#include "pellux/IItemValueReader.h"
#include "pellux/IItemValueWriter.h"

#include <algorithm>
#include <limits>

namespace {
// More values in one group than any drive has: a damaged or hostile file.
constexpr qint64 kMaxGroupValues = 100000;
// Room made ahead for a group's values: what a drive's group holds, not what
// a damaged count claims.
constexpr qint64 kReserveValues = 256;

// Moves the reader on even when the name does not match, so a failed call cannot be retried with
// another name.
bool nextNamed(IItemValueReader &reader, const char16_t *name)
{
    return reader.Next() && reader.NameIs(QStringView(name));
}

bool readText(IItemValueReader &reader, const char16_t *name, QString &text)
{
    if (!nextNamed(reader, name))
        return false;
    text = reader.ValueText();
    return !text.isEmpty();
}
} // namespace

CDriveData::CDriveData(IItem *owner, DriveContext &context)
    : m_pOwner(owner), m_context(context), m_pComm(std::make_unique<CCommObject>(owner, context))
{
}

// Defined here, where CCommObject and CPropertyGroup are complete types, as their unique_ptr
// holders need to delete them.
CDriveData::~CDriveData() = default;

void CDriveData::SetModel(const CDriveModel *model)
{
    m_pModel = model;
    // A null model clears only the pointer. The names stay, so a drive whose model is unknown can
    // still be shown and saved under them.
    if (model) {
        m_strModelName = model->GetModel();
        m_strVersionName = model->GetVersion();
    }
}

const IModelDescription *CDriveData::GetModelInfo() const
{
    return m_pModel;
}

ICommObject *CDriveData::GetComm() const
{
    return m_pComm.get();
}

IPropertyGroup *CDriveData::GetPropertyGroup(const QString &name)
{
    return group(name);
}

CPropertyGroup *CDriveData::group(const QString &name)
{
    // The map lookup inserts an empty entry for a new name. The group sits behind its own pointer,
    // so the address handed out holds while further groups are added.
    std::unique_ptr<CPropertyGroup> &entry = m_groups[name];
    if (!entry)
        entry = std::make_unique<CPropertyGroup>();
    return entry.get();
}

const CPropertyGroup *CDriveData::FindGroup(const QString &name) const
{
    const auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

int CDriveData::CopyValuesTo(IDriveData *other) const
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    // Values are added or overwritten; what only the target has stays there.
    for (const auto &[name, group] : m_groups) {
        IPropertyGroup *target = other->GetPropertyGroup(name);
        for (const CPropertyGroup::Entry &entry : group->GetEntries())
            target->SetInt(entry.name, entry.value);
    }
    // Offline, the copied groups are the whole job and the result is 1. Online, the second step
    // decides the result.
    return m_pComm->GetState() == 1 ? copyDriveValuesTo(*other) : 1;
}

void CDriveData::ApplyDefaults(bool resetAll)
{
    if (!m_pModel)
        return;
    for (const ParameterGroupInfo &info : m_pModel->GetGroups()) {
        // The key is the English name whatever the interface language, so values are found again
        // after the language changes.
        CPropertyGroup *values = group(info.name.en);
        for (qsizetype i = 0; i < info.parameters.size(); ++i) {
            const ParameterInfo &parameter = info.parameters[i];
            // Without resetAll only missing values are filled in, which leaves the user's own
            // settings alone.
            if (resetAll || !values->Contains(parameter.code, size_t(i)))
                values->SetInt(parameter.code, parameter.defaultValue);
        }
    }
}

DriveState CDriveData::GetState() const
{
    DriveState state{m_pModel, m_strModelName, m_strVersionName, {}};
    for (const auto &[name, group] : m_groups)
        state.groups[name] = group->GetEntries();
    return state;
}

void CDriveData::SetState(const DriveState &state)
{
    m_pModel = state.pModel;
    m_strModelName = state.modelName;
    m_strVersionName = state.versionName;
    // Groups absent from the state are deleted, so pointers to those groups end here.
    std::erase_if(m_groups, [&](const auto &entry) { return !state.groups.contains(entry.first); });
    for (const auto &[name, entries] : state.groups) {
        // The same object: what GetPropertyGroup handed out stays valid.
        CPropertyGroup *values = group(name);
        *values = CPropertyGroup();
        for (const CPropertyGroup::Entry &entry : entries)
            values->SetInt(entry.name, entry.value);
    }
}

void CDriveData::Store(IItemValueWriter &writer) const
{
    // The order is part of the format, as Load expects exactly these names in this sequence.
    writer.WriteText(u"model", m_strModelName);
    writer.WriteText(u"version", m_strVersionName);
    for (const auto &[name, group] : m_groups) {
        const std::vector<CPropertyGroup::Entry> &entries = group->GetEntries();
        writer.WriteText(u"group", name);
        writer.WriteInt(u"count", qint64(entries.size()));
        for (const CPropertyGroup::Entry &entry : entries)
            writer.WriteInt(entry.name, entry.value);
    }
}

// On false, groups read before the fault remain in this object, so the caller should discard it.
bool CDriveData::Load(IItemValueReader &reader, QString &model, QString &version)
{
    if (!readText(reader, u"model", model) || !readText(reader, u"version", version))
        return false;
    m_strModelName = model;
    m_strVersionName = version;
    while (reader.Next()) {
        if (!loadGroup(reader))
            return false;
    }
    return true;
}

bool CDriveData::loadGroup(IItemValueReader &reader)
{
    const QString name = reader.ValueText();
    qint64 count = 0;
    // The count is checked before anything is made: 100000 passes, while 100001 or a negative
    // number ends the load.
    if (!reader.NameIs(u"group") || name.isEmpty() || !nextNamed(reader, u"count") || !reader.ToInt(count) || count < 0
        || count > kMaxGroupValues)
        return false;
    CPropertyGroup *values = group(name);
    // A count of 90000 still reserves only 256 places; the rest grows as values really arrive.
    values->Reserve(size_t(std::min(count, kReserveValues)));
    for (qint64 i = 0; i < count; ++i) {
        qint64 value = 0;
        // The value is read as 64 bits and checked before the cast, so 2147483648 is refused
        // instead of wrapping to a negative number.
        if (!reader.Next() || reader.Name().isEmpty() || !reader.ToInt(value) || value < std::numeric_limits<int>::min()
            || value > std::numeric_limits<int>::max())
            return false;
        // The count alone marks the end of a group, so a value that happens to be named "group" is
        // still read as a value.
        values->SetInt(reader.NameText(), static_cast<int>(value));
    }
    return true;
}
