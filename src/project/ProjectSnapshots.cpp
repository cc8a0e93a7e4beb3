/*
 * Takes snapshots by storing the whole project tree as XML, and restores them by loading that XML
 * into a separate item tree and copying values into the project's drives. Drives are matched by
 * name, among the children of the root's first child. Taking a snapshot edits the stored history
 * directly and marks the project changed, whereas a restore goes through the undo history.
 */
#include "project/ProjectSnapshots.h"

#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "host/IVersionChange.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "pellux/XMLSerializer.h"
#include "project/INV_Project.h"
#include "project/ProjectJournal.h"
#include "project/ProjectVisitor.h"
#include "project/StoredHistory.h"
#include "project/UndoHistory.h"
#include "resource.h"

#include <algorithm>
#include <memory>

namespace {

// The visitor gets mode 1, loading, and runs before anyone uses the tree. The caller's shared
// pointer owns the root and with it the items looked up in it; null means the XML did not load.
std::shared_ptr<IItem> loadTree(const QByteArray &xml)
{
    IItem *root = nullptr;
    if (!CXMLSerializer::Load(xml, root) || !root)
        return {};
    std::shared_ptr<IItem> loaded(root);
    CPostSerializeVisitor tidy(1);
    loaded->Accept(tidy);
    return loaded;
}

IItem *driveNamed(IItem *root, const QString &name)
{
    // value(0) gives null for an empty list, so a root without a project ends here too.
    IItem *project = root ? root->GetChildren().value(0) : nullptr;
    if (!project)
        return nullptr;
    const QList<IItem *> drives = project->GetChildren();
    const auto it = std::find_if(drives.begin(), drives.end(), [&](IItem *d) { return d->GetName() == name; });
    return it == drives.end() ? nullptr : *it;
}

// The drives of the snapshot that the project holds too: those a restore sets.
QStringList restoredDrives(IItem *current, IItem *snapshot, const QString &drive)
{
    QStringList names;
    IItem *project = snapshot ? snapshot->GetChildren().value(0) : nullptr;
    for (IItem *item : project ? project->GetChildren() : QList<IItem *>()) {
        if ((drive.isEmpty() || item->GetName() == drive) && item->GetDriveData()
            && driveNamed(current, item->GetName()))
            names.append(item->GetName());
    }
    return names;
}

void copyDrive(IItem *from, IItem *to)
{
    IDriveData *source = from ? from->GetDriveData() : nullptr;
    IDriveData *target = to ? to->GetDriveData() : nullptr;
    if (!source || !target)
        return;
    auto *versions = dynamic_cast<IVersionChange *>(to);
    const IModelDescription *model = source->GetModelInfo();
    // The version is changed before the values are copied, so that the copy goes to a drive
    // already moved to the source's version.
    if (versions && model && target->GetModelInfo() && target->GetModelInfo()->GetVersion() != model->GetVersion())
        versions->ChangeVersion(model->GetVersion());
    source->CopyValuesTo(target);
}

} // namespace

namespace ProjectSnapshots {

TakeResult Take(CINV_Project &project, const QString &name, const QString &note, const IItem *drive)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return TakeResult::noName;
    const QString driveName = drive ? drive->GetName() : QString();
    CProjectHistory &history = project.storedHistory().history();
    // Names are unique per drive only: "test" may exist once for the project, whose drive name is
    // empty, and once for each drive. The trimmed name is compared and stored, so " test "
    // collides with "test".
    if (history.FindSnapshot(trimmed, driveName))
        return TakeResult::nameTaken;
    QByteArray tree;
    if (!project.StoreTree(tree))
        return TakeResult::notStored;
    // Appending keeps the snapshots oldest first. It may also move them, which invalidates
    // pointers from an earlier FindSnapshot.
    history.snapshots.push_back(
        {trimmed, note, HistoryUserName(), QDateTime::currentDateTimeUtc(), driveName, std::move(tree)});
    MarkHistoryChanged(project);
    return TakeResult::taken;
}

void MarkHistoryChanged(CINV_Project &project)
{
    project.ChangedOutsideHistory();
    if (IItem *item = project.GetProjectItem())
        item->MarkModified();
}

bool HasRestorableDrive(CINV_Project &project, const Snapshot &snapshot)
{
    // The loaded tree is a temporary that lives until the end of this statement, which is enough
    // because restoredDrives returns names, not items.
    return !restoredDrives(project.GetRoot(), loadTree(snapshot.tree).get(), snapshot.drive).isEmpty();
}

std::vector<JournalChange> RestoreReport(CINV_Project &project, const Snapshot &snapshot)
{
    QByteArray now;
    if (!project.StoreTree(now))
        return {};
    const QStringList drives = restoredDrives(project.GetRoot(), loadTree(snapshot.tree).get(), snapshot.drive);
    std::vector<JournalChange> changes = JournalChanges(now, snapshot.tree);
    // A restore sets only values and versions, so drives added, removed or renamed since the
    // snapshot are left out of the report.
    std::erase_if(changes, [&](const JournalChange &c) {
        return (c.kind != JournalChange::value && c.kind != JournalChange::versionMoved) || !drives.contains(c.drive);
    });
    return changes;
}

bool Restore(CINV_Project &project, const Snapshot &snapshot)
{
    QByteArray now;
    const std::shared_ptr<IItem> after = loadTree(snapshot.tree);
    // A second copy of the project as it is now, loaded as separate items, is what undoing copies
    // from. Without it there is no way back, so the restore is refused.
    const std::shared_ptr<IItem> before = project.StoreTree(now) ? loadTree(now) : nullptr;
    const QStringList drives = restoredDrives(project.GetRoot(), after.get(), snapshot.drive);
    if (!before || drives.isEmpty())
        return false;
    // The step finds the project's drives by name when it runs: an undone
    // delete brings a drive back as a new item.
    const auto copyFrom = [&project, drives](const std::shared_ptr<IItem> &tree) {
        // The step owns the names and shares the tree, which therefore lives as long as the step
        // does. The project is held by reference and must outlive it. A drive missing when the
        // step runs is passed over by copyDrive.
        return [&project, drives, tree] {
            for (const QString &name : drives)
                copyDrive(driveNamed(tree.get(), name), driveNamed(project.GetRoot(), name));
        };
    };
    const QString text = Utils::LoadStringW(IDS_HISTORY_RESTORE_STEP).arg(snapshot.name);
    project.undoHistory().Push(new CUndoStep(text, copyFrom(after), copyFrom(before)));
    return true;
}

std::unique_ptr<CINV_Project> ProjectOfTree(const CINV_Project &like, const QByteArray &tree)
{
    const std::shared_ptr<IItem> root = loadTree(tree);
    IItem *item = root ? root->GetChildren().value(0) : nullptr;
    if (!item)
        return nullptr;
    // Only the creator and the catalog are passed on; the event channel stays null and the UI
    // providers stay empty.
    ProjectLinks links;
    links.creator = like.GetItemCreator();
    links.catalog = like.GetModelCatalog();
    auto project = std::make_unique<CINV_Project>(links);
    // The item is taken out of the loaded tree first, because root releases that tree on return.
    project->SetProjectItem(root->TakeChild(item));
    return project->GetProjectItem() ? std::move(project) : nullptr;
}

} // namespace ProjectSnapshots
