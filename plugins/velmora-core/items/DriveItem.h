#pragma once

#include "items/DriveListeners.h"
#include "model/DriveValues.h"

#include "host/IVersionChange.h"
#include "pellux/Item.h"

#include <memory>
#include <vector>

class CCommObject;
class CDriveData;
class CDriveModel;
class CParameterGroupItem;
struct DriveContext;
struct DriveState;

// A drive of the project: its data object holds every value, and one group
// item per parameter group shows them below it (the maker group only in
// maker mode).
class CDriveItem : public CItem, public IVersionChange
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
    // The name, marked while the drive is online and with the number of
    // values that differ from the model's defaults (the maker group's only
    // in maker mode, where its item shows).
    QString GetLabel() const override;
    QString GetBadge() const override;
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

    // Its command moves the drive to another version of its model.
    int HasCommand() const override;
    QString GetCommandText() const override;
    QStringList GetModelVersions() const override;
    bool PlanVersionChange(const QString &version, QList<VersionChangeStep> &steps) const override;
    bool ChangeVersion(const QString &version) override;
    // The versions it can move to: those of its model but its own.
    QStringList OtherVersions() const;
    // The catalogue's entry of its model in the version; null when it lacks it.
    const CDriveModel *FindModelVersion(const QString &version) const;
    // Replaces model, version and values, shows the group items of the
    // model and tells the tree and the open views.
    void SetDriveState(const DriveState &state);

    // Every change of the drive's values comes here: one step of the
    // project's history under the text (see DriveSteps::Apply). shownBy is
    // the view's item that shows the change already. Nothing without changes.
    void ChangeValues(std::vector<ValueChange> changes, const QString &text, const IItem *shownBy = nullptr);
    // The one way a change of values reaches the user: the open views of
    // the groups show them again (but shownBy's), the explorer relabels the
    // groups and the drive, and the edited project is marked changed.
    void ShowValuesChanged(const QStringList &groups, const IItem *shownBy = nullptr);

private:
    // The group item of that name; the search starts at expected, which then
    // points past the item found.
    CParameterGroupItem *findGroupItem(const QString &name, qsizetype &expected) const;
    // After loading a version that is not installed: offers the nearest one.
    void offerInstalledVersion();
    // Deletes the group items that the model does not show.
    void removeStaleGroupItems();

    DriveContext &m_context; // not owned: the factory's
    CDriveListeners m_listeners;
    // The link beside the values; the data speaks through it and goes first.
    std::unique_ptr<CCommObject> m_pComm;
    std::unique_ptr<CDriveData> m_pData;
};
