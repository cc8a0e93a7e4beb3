#include "items/DriveData.h"

#include "items/CommObject.h"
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

ICommObject *CDriveData::GetComm() const
{
    return &m_comm;
}

IPropertyGroup *CDriveData::GetPropertyGroup(const QString &name)
{
    return Group(name);
}

int CDriveData::CopyValuesTo(IDriveData *other) const
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    for (const auto &[name, group] : GetGroups()) {
        IPropertyGroup *target = other->GetPropertyGroup(name);
        for (const CPropertyGroup::Entry &entry : group->GetEntries())
            target->SetInt(entry.name, entry.value);
    }
    return m_comm.GetState() == 1 ? copyDriveValuesTo(*other) : 1;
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
    const QString name = reader.ValueText();
    qint64 count = 0;
    if (!reader.NameIs(u"group") || name.isEmpty() || !nextNamed(reader, u"count") || !reader.ToInt(count) || count < 0
        || count > kMaxGroupValues)
        return false;
    CPropertyGroup *values = Group(name);
    values->Reserve(size_t(std::min(count, kReserveValues)));
    for (qint64 i = 0; i < count; ++i) {
        qint64 value = 0;
        if (!reader.Next() || reader.Name().isEmpty() || !reader.ToInt(value) || value < std::numeric_limits<int>::min()
            || value > std::numeric_limits<int>::max())
            return false;
        values->SetInt(reader.NameText(), static_cast<int>(value));
    }
    return true;
}
