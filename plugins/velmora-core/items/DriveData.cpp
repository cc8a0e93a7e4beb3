/*
 * Presents a drive's values to the shell, copies them to another drive and moves them to and from
 * the stored project. Store and Load must agree on one sequence: model, version, then for each
 * group its name, a count and that many named integers. Copying takes one of two ways, a single
 * history step for a drive item of this plug-in or plain setting for any other target, and an
 * online drive then adds the values read from the device.
 */
#include "items/DriveData.h"

#include "items/CommObject.h"
#include "items/DriveContext.h"
#include "items/DriveItem.h"
#include "model/DriveModel.h"
#include "model/PropertyGroup.h"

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

CDriveData::CDriveData(IItem *owner, DriveContext &context, CCommObject &comm)
    : m_pOwner(owner), m_context(context), m_comm(comm)
{
}

CDriveData::~CDriveData() = default;

const IModelDescription *CDriveData::GetModelInfo() const
{
    return GetModel();
}

// Gives an empty text when the stored text is not an integer, or the model, group or parameter is
// unknown. Otherwise the unit follows after a space: a shown text of 50.0 with the unit Hz gives
// "50.0 Hz".
QString CDriveData::ShownValue(const QString &group, const QString &code, const QString &stored) const
{
    bool isNumber = false;
    const qint64 value = stored.toLongLong(&isNumber);
    const ParameterGroupInfo *groupInfo = isNumber && GetModel() ? GetModel()->FindGroup(group) : nullptr;
    const ParameterInfo *parameter = groupInfo ? groupInfo->FindParameter(code) : nullptr;
    if (!parameter)
        return {};
    const QString shown = parameter->ShownText(value, m_context);
    return parameter->unit.isEmpty() ? shown : shown + u' ' + parameter->unit;
}

ICommObject *CDriveData::GetComm() const
{
    return &m_comm;
}

IPropertyGroup *CDriveData::GetPropertyGroup(const QString &name)
{
    return Group(name);
}

// Returns 0 without a target and 1 for a copy onto itself, which changes nothing. While offline a
// copy counts as done once the project values are handed over; online, the result is that of
// copyDriveValuesTo.
int CDriveData::CopyValuesTo(IDriveData *other) const
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    auto *target = dynamic_cast<CDriveData *>(other);
    auto *item = target ? dynamic_cast<CDriveItem *>(target->GetOwnerItem()) : nullptr;
    if (item)
        item->ChangeValues(changesTo(*target),
                           m_context.Text(IDS_VELMORA_STEP_COPY_DRIVE).arg(driveName(), item->GetName()));
    else
        setValuesOf(*other);
    return m_comm.GetState() == 1 ? copyDriveValuesTo(*other) : 1;
}

// A drive of this plug-in takes the values as one step, so its open views,
// its changed marks and the compare windows follow. Where it is reached stays.
std::vector<ValueChange> CDriveData::changesTo(const CDriveData &target) const
{
    std::vector<ValueChange> changes;
    for (const auto &[name, group] : GetGroups()) {
        if (IsSettingsGroup(name))
            continue;
        for (const CPropertyGroup::Entry &entry : group->GetEntries()) {
            if (std::optional<ValueChange> change = target.ChangeOf(name, entry.name, entry.value))
                changes.push_back(*change);
        }
    }
    return changes;
}

void CDriveData::setValuesOf(IDriveData &other) const
{
    for (const auto &[name, group] : GetGroups()) {
        IPropertyGroup *target = other.GetPropertyGroup(name);
        for (const CPropertyGroup::Entry &entry : group->GetEntries())
            target->SetInt(entry.name, entry.value);
    }
}

void CDriveData::Store(IItemValueWriter &writer) const
{
    writer.WriteText(u"model", GetModelName());
    writer.WriteText(u"version", GetVersionName());
    for (const auto &[name, group] : GetGroups()) {
        const std::vector<CPropertyGroup::Entry> &entries = group->GetEntries();
        writer.WriteText(u"group", name);
        writer.WriteInt(u"count", qint64(entries.size()));
        for (const CPropertyGroup::Entry &entry : entries)
            writer.WriteInt(entry.name, entry.value);
    }
}

// The names are set before the groups are read, and a drive with no groups at all is valid. On
// false, the names and values read so far stay in this object.
bool CDriveData::Load(IItemValueReader &reader, QString &model, QString &version)
{
    if (!readText(reader, u"model", model) || !readText(reader, u"version", version))
        return false;
    SetNames(model, version);
    while (reader.Next()) {
        if (!loadGroup(reader))
            return false;
    }
    return true;
}

bool CDriveData::loadGroup(IItemValueReader &reader)
{
    // Taken before the condition below, which moves the reader on to the count and so away from
    // the group's name.
    const QString name = reader.ValueText();
    qint64 count = 0;
    if (!reader.NameIs(u"group") || name.isEmpty() || !nextNamed(reader, u"count") || !reader.ToInt(count) || count < 0
        || count > kMaxGroupValues)
        return false;
    CPropertyGroup *values = Group(name);
    // Only a hint: a count of 5000 reserves 256 places, and the loop still reads all 5000 values.
    values->Reserve(size_t(std::min(count, kReserveValues)));
    for (qint64 i = 0; i < count; ++i) {
        qint64 value = 0;
        // Values are read as 64 bits and must fit an int before the cast: 2147483647 is taken,
        // 2147483648 makes the load fail.
        if (!reader.Next() || reader.Name().isEmpty() || !reader.ToInt(value) || value < std::numeric_limits<int>::min()
            || value > std::numeric_limits<int>::max())
            return false;
        values->SetInt(reader.NameText(), static_cast<int>(value));
    }
    return true;
}
