/*
 * Presents one parameter group of a drive without holding any values itself. Each query goes up to
 * the parent for the drive's data and finds the values and the model's description there by the
 * item's name. Since nothing is cached, a change of the drive's model or state shows at the next
 * call.
 */
#include "items/ParameterGroupItem.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/IDriveViews.h"
#include "items/ItemTypes.h"
#include "model/DriveModel.h"
#include "model/ValueComparison.h"

CParameterGroupItem::CParameterGroupItem(DriveContext &context, const QString &name)
    : CItem(ItemTypes::Shared<ItemTypes::kParameterGroup>(), name), m_context(context)
{
}

CParameterGroupItem::~CParameterGroupItem()
{
    // The views are called unchecked, so they must outlive every group item.
    m_context.pViews->ItemGone(this);
}

QString CParameterGroupItem::GetLabel() const
{
    const ParameterGroupInfo *info = GetInfo();
    // Without a model that lists the group, the label falls back to the item's own name.
    return info ? m_context.Text(info->name) : GetName();
}

int CParameterGroupItem::IsEqual(const IItem *other) const
{
    const auto *group = dynamic_cast<const CParameterGroupItem *>(other);
    return group && ValueComparison::SameGroups(GetValues(), group->GetValues()) ? 1 : 0;
}

void CParameterGroupItem::CompareDetails(const IItem *other)
{
    if (other)
        m_context.pViews->ShowCompareDetails(*this, *other);
}

QList<ValueDifference> CParameterGroupItem::GetValueDifferences(const IItem *other) const
{
    const auto *group = dynamic_cast<const CParameterGroupItem *>(other);
    // An item of another kind is passed on as null values and null description, not refused here.
    return ValueComparison::CompareGroups(m_context, GetName(), GetValues(), group ? group->GetValues() : nullptr,
                                          GetInfo(), group ? group->GetInfo() : nullptr);
}

QList<ParameterValue> CParameterGroupItem::GetParameterValues() const
{
    const CDriveData *drive = GetDrive();
    return drive ? ValueComparison::ListGroupValues(m_context, *drive, GetName()) : QList<ParameterValue>();
}

const CDriveData *CParameterGroupItem::GetDrive() const
{
    // Asks the parent through the item interface, whereas GetDriveItem needs the parent to be a
    // CDriveItem.
    const IItem *parent = GetParent();
    return parent ? dynamic_cast<const CDriveData *>(parent->GetDriveData()) : nullptr;
}

CDriveItem *CParameterGroupItem::GetDriveItem() const
{
    return dynamic_cast<CDriveItem *>(GetParent());
}

const CPropertyGroup *CParameterGroupItem::GetValues() const
{
    const CDriveData *drive = GetDrive();
    return drive ? drive->FindGroup(GetName()) : nullptr;
}

const ParameterGroupInfo *CParameterGroupItem::GetInfo() const
{
    // Can be null while GetValues is not: a drive whose model is not found may still hold stored
    // values.
    const CDriveData *drive = GetDrive();
    return drive && drive->GetModel() ? drive->GetModel()->FindGroup(GetName()) : nullptr;
}
