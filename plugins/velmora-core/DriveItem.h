#pragma once

#include "pellux/Item.h"

#include <memory>

class CDriveData;
class CDriveModel;
class CParameterGroupItem;
struct DriveContext;

// A drive of the project: its data object holds every value, and one group
// item per parameter group shows them below it (the maker group only in
// maker mode).
class CDriveItem : public CItem
{
public:
    // An empty drive, as a stored tree is read back (LoadValues fills it).
    explicit CDriveItem(DriveContext &context);
    ~CDriveItem() override;

    // A drive of the model with its default values and its group items.
    static std::unique_ptr<CDriveItem> Create(DriveContext &context, const QString &name, const CDriveModel &model);

    int CanDelete() const override { return 1; }
    int CanRename() const override { return 1; }
    int CanCopy() const override { return 1; }
    // The name, marked while the drive is online.
    QString GetLabel() const override;
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;
    // 4099: the maker group was made visible.
    int Notify(unsigned code, quintptr wParam, qintptr lParam) override;
    void AfterSerialize(int mode) override;
    // Model, version and the values of every group, so nothing is compared
    // twice or missed when a group item is hidden.
    int IsEqual(const IItem *other) const override;
    void CompareDetails(const IItem *other) override;
    QList<ValueDifference> GetValueDifferences(const IItem *other) const override;
    QList<ParameterValue> GetParameterValues() const override;
    IDriveData *GetDriveData() const override;
    void StoreValues(IItemValueWriter &writer) const override;
    int LoadValues(IItemValueReader &reader) override;

    CDriveData &GetData() const { return *m_pData; }
    // Makes the group items match the model and the maker mode.
    void SyncGroupItems();

private:
    // The group item of that name; the search starts at expected, which then
    // points past the item found.
    CParameterGroupItem *findGroupItem(const QString &name, qsizetype &expected) const;

    DriveContext &m_context; // not owned: the factory's
    std::unique_ptr<CDriveData> m_pData;
};
