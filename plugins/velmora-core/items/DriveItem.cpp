/*
 * Connects a drive's data and link to the project tree: commands go to the data object,
 * comparisons to ValueComparison, and windows to the views of the context. A drive is either made
 * by Create from a model, or made empty, filled by LoadValues and completed by AfterSerialize.
 * Edits pass through ChangeValues as history steps, while ShowValuesChanged brings a change to
 * views, tree labels and the project's modified mark. The group items only mirror the model and
 * the maker mode; the values stay in the data object.
 */
#include "items/DriveItem.h"

#include "items/CommObject.h"
#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveSteps.h"
#include "items/IDriveViews.h"
#include "items/ItemTypes.h"
#include "items/ParameterGroupItem.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/PluginLog.h"
#include "model/ValueComparison.h"

#include "host/DriveCommands.h"
#include "host/ICommObject.h"
#include "host/IObserverEvent.h"

// The order of the members matters: the link takes a reference to the listeners and the data takes
// one to the link, so each must be built before its user and outlive it.
CDriveItem::CDriveItem(DriveContext &context)
    : CItem(ItemTypes::Shared<ItemTypes::kDrive>(), QString()),
      m_context(context),
      m_pComm(std::make_unique<CCommObject>(this, context, m_listeners)),
      m_pData(std::make_unique<CDriveData>(this, context, *m_pComm))
{
}

CDriveItem::~CDriveItem() = default;

// The model must be set first, since SyncGroupItems does nothing without one. ApplyDefaults gets
// true here, where no stored values were read, and false in LoadValues, where they are already in
// place.
std::unique_ptr<CDriveItem> CDriveItem::Create(DriveContext &context, const QString &name, const CDriveModel &model)
{
    auto drive = std::make_unique<CDriveItem>(context);
    drive->SetName(name);
    drive->m_pData->SetModel(&model);
    drive->m_pData->ApplyDefaults(true);
    drive->SyncGroupItems();
    return drive;
}

QString CDriveItem::GetLabel() const
{
    return m_pData->GetComm()->GetState() == 1 ? m_context.Text(IDS_VELMORA_LINK_ONLINE_LABEL).arg(GetName())
                                               : GetName();
}

QString CDriveItem::GetBadge() const
{
    const int changed = ValueComparison::CountChanged(*m_pData, m_context.IsMakerMode());
    return changed == 0 ? QString() : m_context.Text(IDS_VELMORA_CHANGED_LABEL).arg(changed);
}

// Serves both the enabling and the running of commands, so the two cannot disagree. Connecting
// needs a drive that is offline and has a model; the settings can be edited in any state.
bool CDriveItem::HandlesCommand(unsigned id) const
{
    const bool online = m_pData->GetComm()->GetState() == 1;
    switch (id) {
    case DriveCommands::kConnect:
        return !online && m_pData->GetModel();
    case DriveCommands::kSettings:
        return true;
    case DriveCommands::kDisconnect:
    case DriveCommands::kRead:
    case DriveCommands::kWrite:
        return online;
    default:
        return false;
    }
}

bool CDriveItem::OnUpdateCommand(CCmdUI &ui)
{
    // The range test relies on kConnect being the lowest and kSettings the highest drive command.
    // A command within it counts as handled even when it ends up disabled.
    if (ui.m_nID < DriveCommands::kConnect || ui.m_nID > DriveCommands::kSettings)
        return false;
    ui.Enable(HandlesCommand(ui.m_nID));
    return true;
}

bool CDriveItem::OnCommand(unsigned id)
{
    if (!HandlesCommand(id))
        return false;
    switch (id) {
    case DriveCommands::kConnect:
        m_pData->Connect(1);
        break;
    case DriveCommands::kDisconnect:
        m_pData->Disconnect();
        break;
    case DriveCommands::kRead:
        m_pData->ReadAll(0);
        break;
    case DriveCommands::kSettings:
        // The settings are stored with the project.
        if (m_context.pViews->EditConnection(*m_pData) && m_context.pAppImpl)
            m_context.pAppImpl->SetProjectModified();
        break;
    // Only kWrite gets here, because HandlesCommand has already turned away unknown commands. A
    // new command accepted there needs its own case here, or it would write to the drive.
    default:
        m_pData->WriteChanges();
        break;
    }
    return true;
}

int CDriveItem::Notify(unsigned code, quintptr, qintptr)
{
    if (code != ItemNotify::kMakerGroupShown)
        return 0;
    SyncGroupItems();
    return 1;
}

void CDriveItem::AfterSerialize(int mode)
{
    // After loading: a tree stored in maker mode holds the maker group, and
    // a tree stored by an older model file may lack a group. The walk takes
    // the child list only after this call, so changing it here is safe.
    if (mode != 1)
        return;
    // Comes before the sync because the offer concerns the drive's version, and the group items
    // must match the model that is in force afterwards.
    offerInstalledVersion();
    SyncGroupItems();
}

int CDriveItem::IsEqual(const IItem *other) const
{
    // An item that is not a drive, or null, makes the cast fail and counts as different.
    const auto *drive = dynamic_cast<const CDriveItem *>(other);
    return drive && ValueComparison::SameDrives(*m_pData, *drive->m_pData) ? 1 : 0;
}

void CDriveItem::CompareDetails(const IItem *other)
{
    if (other)
        m_context.pViews->ShowCompareDetails(*this, *other);
}

QList<ValueDifference> CDriveItem::GetValueDifferences(const IItem *other) const
{
    const auto *drive = dynamic_cast<const CDriveItem *>(other);
    if (!drive)
        return {};
    return ValueComparison::CompareDrives(m_context, *m_pData, *drive->m_pData);
}

QList<ParameterValue> CDriveItem::GetParameterValues() const
{
    return ValueComparison::ListValues(m_context, *m_pData);
}

IDriveData *CDriveItem::GetDriveData() const
{
    return m_pData.get();
}

void CDriveItem::StoreValues(IItemValueWriter &writer) const
{
    m_pData->Store(writer);
}

// Returns 0 only for malformed data; an unknown model still loads, though without a model set here
// and without defaults.
int CDriveItem::LoadValues(IItemValueReader &reader)
{
    QString model, version;
    if (!m_pData->Load(reader, model, version))
        return 0;
    const CDriveModel *known = m_context.pCatalog ? m_context.pCatalog->Find(model, version) : nullptr;
    if (!known) {
        // Kept as stored: its values survive the next save.
        qCWarning(lcVelmora) << "drive" << GetName() << "has the unknown model" << model << version;
        return 1;
    }
    m_pData->SetModel(known);
    m_pData->ApplyDefaults(false);
    return 1;
}

void CDriveItem::ChangeValues(std::vector<ValueChange> changes, const QString &text, const IItem *shownBy)
{
    if (!changes.empty())
        DriveSteps::Apply(m_context, *this, new CValueChangeStep(*this, std::move(changes), text, shownBy));
}

// For example, with the groups A and B changed and B's item as shownBy, only A's view is
// refreshed, but both items are reported to the listeners.
void CDriveItem::ShowValuesChanged(const QStringList &groups, const IItem *shownBy)
{
    bool told = false;
    for (IItem *child : GetChildren()) {
        auto *group = dynamic_cast<CParameterGroupItem *>(child);
        if (!group || !groups.contains(group->GetName()))
            continue;
        if (group != shownBy)
            m_context.pViews->ValuesChanged(group);
        // The explorer relabels the group and its drive.
        m_listeners.ItemChanged(group);
        told = true;
    }
    // Reached when none of the changed groups has an item, as when only the hidden maker group
    // changed; the drive's own label and badge must still follow.
    if (!told)
        m_listeners.ItemChanged(this);
    // A drive of another project (one opened for a comparison) leaves the edited one as it is.
    const IItem *edited = m_context.pAppImpl ? m_context.pAppImpl->GetProjectItem() : nullptr;
    // Without a project item in the host, the change counts as one to the edited project.
    if (m_context.pAppImpl && (!edited || edited == GetParent()))
        m_context.pAppImpl->SetProjectModified();
}

// Can be repeated at will: an item is added only when it is visible and missing, and deleted only
// when it is hidden and present. A maker group thus gains its item when maker mode is on and loses
// it at the next call after it is off.
void CDriveItem::SyncGroupItems()
{
    const CDriveModel *model = m_pData->GetModel();
    if (!model)
        return;
    const bool makerMode = m_context.IsMakerMode();
    qsizetype expected = 0;
    for (const ParameterGroupInfo &group : model->GetGroups()) {
        CParameterGroupItem *item = findGroupItem(group.name.en, expected);
        const bool visible = !group.maker || makerMode;
        if (visible && !item)
            AddChild(new CParameterGroupItem(m_context, group.name.en));
        else if (!visible && item)
            delete TakeChild(item);
    }
}

CParameterGroupItem *CDriveItem::findGroupItem(const QString &name, qsizetype &expected) const
{
    // The group items follow the model's order, so the search that starts
    // at the expected child nearly always ends there.
    const QList<IItem *> &children = GetChildren();
    // Visits every child once, wrapping at the end: with 5 children and expected 3 the order is 3,
    // 4, 0, 1, 2. A find at 4 sets expected to 5, which the next search wraps to 0. Without a find
    // expected stays as it was, and without children the loop never reaches the modulo.
    for (qsizetype k = 0; k < children.size(); ++k) {
        const qsizetype i = (expected + k) % children.size();
        auto *group = dynamic_cast<CParameterGroupItem *>(children[i]);
        if (group && group->GetName() == name) {
            expected = i + 1;
            return group;
        }
    }
    return nullptr;
}
