#pragma once

#include "pellux/Item.h"

class CDriveData;
class CDriveItem;
class CPropertyGroup;
struct DriveContext;
struct ParameterGroupInfo;

// One parameter group of a drive, below the drive item. Its values are the
// drive data's property group of the same name, so the shell's
// GetPropertyGroup and this item see one set of values, and the maker
// group keeps its values while its item is hidden.
class CParameterGroupItem : public CItem
{
public:
    // name: the group's English name, the same in every interface language.
    CParameterGroupItem(DriveContext &context, const QString &name);
    // Closes the item's view.
    ~CParameterGroupItem() override;

    // The group's name in the interface language.
    QString GetLabel() const override;
    QString GetDisplayName() const override { return GetLabel(); }
    int IsEqual(const IItem *other) const override;
    void CompareDetails(const IItem *other) override;
    QList<ValueDifference> GetValueDifferences(const IItem *other) const override;
    QList<ParameterValue> GetParameterValues() const override;

    // Null while the item is not below a drive.
    const CDriveData *GetDrive() const;
    CDriveItem *GetDriveItem() const;
    const CPropertyGroup *GetValues() const;
    const ParameterGroupInfo *GetInfo() const;

private:
    DriveContext &m_context; // not owned: the factory's
};
