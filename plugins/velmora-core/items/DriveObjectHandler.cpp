/*
 * Turns the shell's text requests into steps of the project's history. DoProcess sends a request
 * on to one private method, which checks the target, the object and the name before a step is
 * made, so a refusal leaves the tree as it was. Adding and pasting meet in insert, deleting makes
 * a removal step, and a dump writes a file without touching the tree. The steps work from a
 * snapshot of the drive, not from the object handed to them.
 */
#include "items/DriveObjectHandler.h"

#include "dump/DriveDumpWriter.h"
#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/DriveNames.h"
#include "items/DriveSteps.h"
#include "items/ItemTypes.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/PluginLog.h"

#include "host/Contract.h"
#include "host/IAppImpl.h"
#include "host/IProjectOperation.h"
#include "pellux/NameHelper.h"

#include <memory>

namespace {
// The same key registers the handler, takes it out again and marks the objects it lists.
const QString kHandlerKey = QString::fromUtf16(kDriveObjectHandler);

QString uniqueName(const IItem &parent, const QString &name)
{
    CNameHelper names;
    names.Add(&parent);
    return names.MakeUnique(name);
}
} // namespace

CDriveObjectHandler::CDriveObjectHandler(DriveContext &context) : m_context(context)
{
    CObjectHandlerFactory::GetInstance().RegisterHandler(kHandlerKey, this);
}

CDriveObjectHandler::~CDriveObjectHandler()
{
    CObjectHandlerFactory::GetInstance().UnregisterHandler(kHandlerKey, this);
}

void CDriveObjectHandler::GetObjectList(IItem *item, QList<CObjectProperty> &list)
{
    // For any other item, a null one or a missing catalogue the list stays as it came, since other
    // handlers' entries may already be in it.
    if (!item || item->GetTypeKey() != QStringView(ItemTypes::kProject) || !m_context.pCatalog)
        return;
    const CModelCatalog &catalog = *m_context.pCatalog;
    for (int i = 0; i < catalog.GetCount(); ++i) {
        // The cast is not checked at run time, so the catalogue must hold nothing but CDriveModel
        // objects.
        const auto *model = static_cast<const CDriveModel *>(catalog.GetAt(i));
        // addDrive splits this name at its spaces and wants exactly two parts, so neither the
        // model nor the version may contain a space.
        list.append(CObjectProperty(model->GetModel() + u' ' + model->GetVersion(),
                                    m_context.Text(IDS_VELMORA_OBJECT_CATEGORY).arg(model->GetModel()),
                                    m_context.Text(model->GetDescription()), kHandlerKey));
    }
}

int CDriveObjectHandler::DoProcess(const QString &request, IItem *target, const QString &text, int number)
{
    if (!target)
        return 0;
    if (request == ObjectRequest::kDelete)
        return deleteDrive(*target, text, number);
    if (request == ObjectRequest::kPaste)
        return paste(*target, text, number);
    if (request == ObjectRequest::kDump)
        return saveDump(*target, text);
    // An unknown request is not caught here; it fails in addDrive, when it does not name a model
    // of the catalogue.
    return addDrive(request, *target, text);
}

int CDriveObjectHandler::deleteDrive(IItem &target, const QString &path, int number)
{
    IItem *item = ItemPath::Find(&target, path, number);
    IItem *parent = item ? item->GetParent() : nullptr;
    // The target itself cannot be deleted through an empty path, and the parent must exist because
    // CDriveRemoval dereferences it.
    if (!parent || item == &target || !dynamic_cast<CDriveItem *>(item) || !item->CanDelete()) {
        qCWarning(lcVelmora) << "no drive to delete at" << path << number << "below" << target.GetName();
        return 0;
    }
    const QString text = m_context.Text(IDS_VELMORA_STEP_DELETE_DRIVE).arg(item->GetName());
    // Apply takes over the step, and running the step deletes the item, so neither may be used
    // after this call.
    DriveSteps::Apply(m_context, *parent, new CDriveRemoval(m_context, *item, text));
    return 1;
}

int CDriveObjectHandler::paste(IItem &target, const QString &path, int number)
{
    IItem *onto = ItemPath::Find(&target, path, number);
    IProjectOperation *tree = m_context.pAppImpl ? m_context.pAppImpl->GetProjectOperation() : nullptr;
    IItem *read = nullptr;
    if (!onto || !tree || !tree->PasteFromClipboard(&read) || !read)
        return 0;
    // The object read belongs to this method, which frees it on refusal and after success alike:
    // the tree gets a copy loaded from the step's snapshot.
    std::unique_ptr<IItem> pasted(read);
    auto *drive = dynamic_cast<CDriveItem *>(pasted.get());
    if (!drive || !onto->CanPaste(pasted->GetTypeKey())) {
        qCWarning(lcVelmora) << "a" << pasted->GetTypeKey() << "cannot be pasted onto" << onto->GetName();
        return 0;
    }
    // Another program may have put any name there.
    const QString repaired = ItemNames::Repaired(pasted->GetName());
    // The final name must be set before insert, which takes both the snapshot and the step's text
    // from the item. A name that cannot be repaired gives way to the prefix.
    pasted->SetName(uniqueName(*onto, repaired.isEmpty() ? DriveNames::Prefix() : repaired));
    // Copied in the other maker mode, it shows the groups of this one.
    drive->SyncGroupItems();
    insert(*onto, *pasted, IDS_VELMORA_STEP_PASTE_DRIVE);
    return 1;
}

int CDriveObjectHandler::saveDump(IItem &target, const QString &path)
{
    const auto *drive = dynamic_cast<const CDriveItem *>(&target);
    // This text stands for a target that is no drive, for which Encode is not called.
    QString error = QStringLiteral("the item is not a drive");
    const QByteArray bytes = drive ? CDriveDumpWriter::Encode(CDriveDumpWriter::ContentOf(drive->GetName(),
                                                                                          drive->GetData().GetState()),
                                                              error)
                                   : QByteArray();
    // Written as the shell saves a project, through its file writing.
    if (!bytes.isEmpty() && !path.isEmpty() && m_context.pAppImpl
        && m_context.pAppImpl->WriteFile(path, bytes, error) == IAppImpl::FileWrite::written)
        return 1;
    qCWarning(lcVelmora).noquote() << "cannot write the drive dump file" << path << ":" << error;
    return 0;
}

int CDriveObjectHandler::addDrive(const QString &object, IItem &target, const QString &name)
{
    const QStringList parts = object.split(u' ');
    const CDriveModel *model = parts.size() == 2 && m_context.pCatalog
                                   ? m_context.pCatalog->Find(parts.at(0), parts.at(1))
                                   : nullptr;
    // The target's own CanPaste decides here as it does for a paste, so both ways of adding a
    // drive obey one rule.
    if (!model || !target.CanPaste(QString::fromUtf16(ItemTypes::kDrive))) {
        qCWarning(lcVelmora) << "cannot add" << object << "below" << target.GetName();
        return 0;
    }
    const QString typed = name.trimmed();
    if (typed.isEmpty()) {
        insert(target, *CDriveItem::Create(m_context, uniqueName(target, DriveNames::Prefix()), *model),
               IDS_VELMORA_STEP_ADD_DRIVE);
        return 1;
    }
    if (!DriveNames::IsValid(typed)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_INVALID_NAME).arg(typed), IPromptService::Warning);
        return 0;
    }
    // A name the user chose is not quietly changed into another one.
    if (uniqueName(target, typed) != typed) {
        // uniqueName gives a free name back unchanged, so a different result, such as "Pump (2)"
        // for "Pump", means that a sibling has the name.
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_NAME_IN_USE).arg(typed), IPromptService::Warning);
        return 0;
    }
    insert(target, *CDriveItem::Create(m_context, typed, *model), IDS_VELMORA_STEP_ADD_DRIVE);
    return 1;
}

void CDriveObjectHandler::insert(IItem &parent, IItem &item, PluginStringId stepText)
{
    const QString text = m_context.Text(stepText).arg(item.GetName());
    // The step places a newly loaded drive after the parent's last child; the item passed in does
    // not enter the tree itself.
    DriveSteps::Apply(m_context, parent, new CDriveInsertion(m_context, parent, item, text));
}
