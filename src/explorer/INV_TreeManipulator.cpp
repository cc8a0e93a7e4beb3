/*
 * Keeps the nodes of an ExplorerTree in step with the project's items and carries out what the
 * user asks of them: select, open, rename, move, add, delete and paste. RebuildTree, AddItem and
 * fillNode turn items into nodes through makeSubtree, which stores the item in the node, the node
 * in the item's tree handle, and the node in m_nodes, the set of live nodes against which handles
 * are checked. m_hCurrent is the node that the current command works on; it follows selection
 * changes, renames and the context menu. Renames and drive moves reach the project as undo steps
 * that find their items by place, while add, delete and paste go as requests to the object
 * handlers.
 */
#include "explorer/INV_TreeManipulator.h"

#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerTree.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/PromptService.h"
#include "host/AppImpl.h"
#include "host/Contract.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "pack/MenuResource.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/NameHelper.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/INV_ProjectUtil.h"
#include "project/UndoHistory.h"
#include "resource.h"

#include <QCursor>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>

#include <optional>

Q_LOGGING_CATEGORY(lcExplorer, "torvane.explorer")

namespace {
// The item must not be null; driveOf tests for that before each call.
bool isDrive(const IItem *item)
{
    return item->GetTypeKey() == QStringView(kDriveTypeKey);
}

// The drive that holds the item (the item itself counts), or null.
IItem *driveOf(IItem *item)
{
    for (; item; item = item->GetParent()) {
        if (isDrive(item))
            return item;
    }
    return nullptr;
}

// Walks up from the item, so an item holds itself and a null item is held by nothing.
// DeleteSelected relies on the first: deleting the current drive itself counts as the current
// drive going.
bool holds(const IItem *ancestor, const IItem *item)
{
    for (; item; item = item->GetParent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// Sends a request about the item to the offline handler, naming the item
// relative to the project item (ItemPath, pellux/ObjectHandlerFactory.h): a
// pointer does not fit the request's number. 0 when the item is not in the
// project, and then nothing is sent.
int requestOn(const QString &request, IItem *project, const IItem *item)
{
    const std::optional<ItemPath::Argument> argument = ItemPath::Of(project, item);
    if (!argument)
        return 0;
    return CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler), request, project,
                                                          argument->text, argument->number);
}

// Above this many drives a rebuild shows them closed.
constexpr qsizetype kMaxDrivesShownOpen = 1000;

QTreeWidgetItem *sibling(const ExplorerTree &tree, QTreeWidgetItem *node, int offset)
{
    // A top-level node has no parent item, so its row has to come from the tree. A row outside the
    // range gives null: for the first node, offset -1 asks for row -1, and RemoveItem then tries
    // the next candidate.
    QTreeWidgetItem *parent = node->parent();
    const int row = (parent ? parent->indexOfChild(node) : tree.indexOfTopLevelItem(node)) + offset;
    return parent ? parent->child(row) : tree.topLevelItem(row);
}
} // namespace

CINV_TreeManipulator::CINV_TreeManipulator(CINV_Project &project, CAppImpl &services)
    : m_project(project), m_services(services)
{
}

CINV_TreeManipulator::~CINV_TreeManipulator()
{
    // The connected function uses this object, and the tree may live longer than it does.
    QObject::disconnect(m_expandedConnection);
}

void CINV_TreeManipulator::attach(ExplorerTree *tree)
{
    // The former tree must stop calling fillNode here before another one is taken on; with a null
    // tree this is all that detaching does.
    QObject::disconnect(m_expandedConnection);
    m_pTree = tree;
    if (tree) {
        m_expandedConnection = QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                                                [this](QTreeWidgetItem *node) { fillNode(node); });
    }
}

void CINV_TreeManipulator::detach(const ExplorerTree *tree)
{
    // A tree that has already been replaced by another attach must not cut off its successor.
    if (m_pTree == tree)
        attach(nullptr);
}

IItem *CINV_TreeManipulator::itemOf(const QTreeWidgetItem *node)
{
    return static_cast<IItem *>(ExplorerTree::nodeData(node));
}

IItem *CINV_TreeManipulator::knownItemOf(const QTreeWidgetItem *node) const
{
    // Membership is tested by address before the node is read, so a pointer to a node that has
    // since been deleted gives null instead of being followed.
    return m_nodes.contains(node) ? itemOf(node) : nullptr;
}

QTreeWidgetItem *CINV_TreeManipulator::nodeOf(const IItem *item) const
{
    if (!item)
        return nullptr;
    // ClearTree and forgetNodes leave the handles in the items as they are, so a handle may name a
    // deleted node. It counts when the node is live and leads back to this very item; the second
    // test matters because a new node can be given the address of an old one.
    auto *node = static_cast<QTreeWidgetItem *>(item->GetTreeHandle());
    return m_nodes.contains(node) && itemOf(node) == item ? node : nullptr;
}

IItem *CINV_TreeManipulator::projectItem() const
{
    return m_project.GetProjectItem();
}

IProjectOperation *CINV_TreeManipulator::projectOperation()
{
    // Without an operation from the services, this object does the work on the tree itself.
    IProjectOperation *operation = m_services.GetProjectOperation();
    return operation ? operation : this;
}

IItem *CINV_TreeManipulator::GetSelectedItem() const
{
    return m_pTree ? itemOf(m_pTree->selectedNode()) : nullptr;
}

IItem *CINV_TreeManipulator::GetCurrentItem() const
{
    return itemOf(m_hCurrent);
}

// --- what the tree shows ---

QTreeWidgetItem *CINV_TreeManipulator::revealNodeOf(const IItem *item)
{
    // Climbs until an ancestor with a node is found, then fills and opens level by level on the
    // way back. For an item two levels below a closed drive, the drive's node is found first, and
    // filling it makes the nodes of the whole subtree. Null comes back when no ancestor has a
    // node, or when the parent is already filled and the item is not among its nodes.
    if (QTreeWidgetItem *node = nodeOf(item))
        return node;
    QTreeWidgetItem *parent = item ? revealNodeOf(item->GetParent()) : nullptr;
    if (!parent || !waitsForChildren(parent))
        return nullptr;
    fillNode(parent);
    parent->setExpanded(true);
    return nodeOf(item);
}

QTreeWidgetItem *CINV_TreeManipulator::makeSubtree(IItem *item)
{
    // Needs an attached tree. The nodes are made outside it, and the caller inserts the top one;
    // until then they cannot be expanded, which is why callers expand after inserting.
    const int image = m_services.GetImageIndex(item->GetTypeKey());
    QTreeWidgetItem *node = m_pTree->makeNode(item->GetLabel(), image, item);
    ExplorerTree::setBadge(node, item->GetBadge());
    item->SetTreeHandle(node);
    m_nodes.insert(node);
    // When drives are shown closed, a drive with children gets just the expand mark, and its
    // children get no nodes until fillNode runs. A drive without children must not get the mark,
    // as there would be nothing to fill in.
    if (m_bDrivesClosed && isDrive(item) && !item->GetChildren().isEmpty()) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return node;
    }
    for (IItem *child : item->GetChildren())
        node->addChild(makeSubtree(child));
    return node;
}

bool CINV_TreeManipulator::waitsForChildren(const QTreeWidgetItem *node)
{
    // The waiting state is kept in the node itself: an expand mark with no child behind it.
    // makeSubtree sets it up and fillNode ends it.
    return node->childCount() == 0 && node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void CINV_TreeManipulator::fillNode(QTreeWidgetItem *node)
{
    // Runs on every itemExpanded signal, so nodes already filled have to drop out here; otherwise
    // a second opening would add the children twice.
    IItem *item = knownItemOf(node);
    if (!item || !waitsForChildren(node))
        return;
    QList<QTreeWidgetItem *> children;
    for (IItem *child : item->GetChildren())
        children.append(makeSubtree(child));
    // Ends the waiting state even if the item has lost its children in the meantime; the mark then
    // disappears instead of promising something.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Set while the children are inserted and opened, as both can raise signals from the tree. The
    // former value comes back on leaving, so a nested call does not clear the flag for the outer
    // one.
    const QScopedValueRollback<bool> filling(m_bFilling, true);
    node->addChildren(children);
    for (QTreeWidgetItem *child : std::as_const(children))
        expandSubtree(child);
}

void CINV_TreeManipulator::expandSubtree(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        expandSubtree(node->child(i));
    // A drive still waiting for its children has a child count of 0 and stays closed; expanding it
    // here would set off fillNode and undo the saving.
    if (node->childCount() > 0)
        node->setExpanded(true);
}

void CINV_TreeManipulator::forgetNodes(QTreeWidgetItem *node)
{
    // Has to run before the node is deleted, since it walks the children. The whole subtree leaves
    // m_nodes, so the handles still kept in those items no longer lead to a node.
    m_nodes.remove(node);
    for (int i = 0; i < node->childCount(); ++i)
        forgetNodes(node->child(i));
    if (m_hCurrent == node)
        m_hCurrent = nullptr;
}

void CINV_TreeManipulator::registerNotifyClient(IItem *drive)
{
    // An item with no drive data or no comm object is passed over, so AddItem can call this for
    // the added item and its children alike.
    IDriveData *data = drive->GetDriveData();
    if (ICommObject *comm = data ? data->GetComm() : nullptr)
        comm->AddNotifyClient(this);
}

void CINV_TreeManipulator::setLabel(IItem *item)
{
    // An item without a node, such as one below a drive still closed, needs nothing here:
    // makeSubtree reads its label and badge when the node is made.
    if (QTreeWidgetItem *node = nodeOf(item)) {
        node->setText(0, item->GetLabel());
        ExplorerTree::setBadge(node, item->GetBadge());
    }
}

void CINV_TreeManipulator::OnItemChanged(IItem *item)
{
    setLabel(item);
    // The drive's label tells how many of its values changed.
    if (IItem *drive = driveOf(item); drive && drive != item)
        setLabel(drive);
}

void CINV_TreeManipulator::OnItemStateChanged(IItem *item)
{
    setLabel(item);
}

void CINV_TreeManipulator::OnModified()
{
    IItem *project = projectItem();
    if (!project || !m_pTree || m_pTree->topLevelItemCount() == 0)
        return;
    // The project's node is the first one at the top level. The empty badge takes the mark away
    // again once the project is no longer modified.
    QTreeWidgetItem *node = m_pTree->topLevelItem(0);
    node->setText(0, project->GetLabel());
    ExplorerTree::setBadge(node, project->IsModified() ? Utils::LoadStringW(IDS_STATUS_CHANGED) : QString());
}

int CINV_TreeManipulator::ClearTree()
{
    // The set and the current node are emptied before the tree deletes its nodes, so that a lookup
    // made while it clears finds none of them. This happens without a tree too, though the result
    // is then 0.
    m_nodes.clear();
    m_hCurrent = nullptr;
    if (!m_pTree)
        return 0;
    m_pTree->clear();
    return 1;
}

int CINV_TreeManipulator::RebuildTree(IItem *)
{
    if (!m_pTree)
        return 1;
    // Drawn once, when complete.
    m_pTree->setUpdatesEnabled(false);
    // Read before ClearTree empties the set.
    const qsizetype shown = m_nodes.size();
    ClearTree();
    // A rebuild mostly shows what it showed before.
    m_nodes.reserve(shown);
    IItem *project = projectItem();
    // Must be settled before the first makeSubtree call, which reads it: 1000 drives are still
    // shown open, 1001 closed. The value holds until the next rebuild, so drives added later
    // follow it too.
    m_bDrivesClosed = project && project->GetChildren().size() > kMaxDrivesShownOpen;
    if (IItem *root = m_project.GetRoot()) {
        // Put together outside the tree and opened all at once: the tree lays
        // out its rows once instead of once per node.
        QList<QTreeWidgetItem *> nodes;
        for (IItem *child : root->GetChildren())
            nodes.append(makeSubtree(child));
        m_pTree->addTopLevelItems(nodes);
        // Opening just the top level makes the drives visible while each keeps waiting for its
        // children; expanding everything would go against leaving them closed.
        if (m_bDrivesClosed) {
            for (QTreeWidgetItem *node : std::as_const(nodes))
                node->setExpanded(true);
        } else {
            m_pTree->expandAll();
        }
        if (project) {
            for (IItem *drive : project->GetChildren())
                registerNotifyClient(drive);
        }
    }
    m_pTree->selectNode(m_pTree->topLevelItem(0));
    OnModified(); // the project's changed mark
    m_pTree->setUpdatesEnabled(true);
    return 1;
}

int CINV_TreeManipulator::AddItem(IItem *parent, IItem *item)
{
    // A parent without a node leaves the tree as it is; the result is 1 all the same.
    QTreeWidgetItem *parentNode = m_pTree && item ? nodeOf(parent) : nullptr;
    if (!parentNode)
        return 1;
    QTreeWidgetItem *node = makeSubtree(item);
    // A drive brought back by an undo stands where it stood.
    const int row = int(parent->GetChildren().indexOf(item));
    // The row is the item's place among the parent's children. With four nodes present, an item at
    // place 2 is inserted there, while place 4, or -1 for an item not in the list, puts it at the
    // end.
    if (row >= 0 && row < parentNode->childCount())
        parentNode->insertChild(row, node);
    else
        parentNode->addChild(node);
    // As a rebuild would: the drive itself as well as its children.
    registerNotifyClient(item);
    for (IItem *child : item->GetChildren())
        registerNotifyClient(child);
    expandSubtree(node);
    parentNode->setExpanded(true);
    m_pTree->viewport()->update();
    // AddObject reads this after its request has run, to select what was added.
    m_pLastAdded = item;
    return 1;
}

int CINV_TreeManipulator::RemoveItem(IItem *item)
{
    QTreeWidgetItem *node = m_pTree ? nodeOf(item) : nullptr;
    if (!node)
        return 1;
    // The node to select next is found while the removed one still has its row: the following
    // sibling, else the one before, else the parent. Of A, B and C, removing B selects C and
    // removing C selects B. The item itself is not deleted here.
    QTreeWidgetItem *next = sibling(*m_pTree, node, 1);
    if (!next)
        next = sibling(*m_pTree, node, -1);
    if (!next)
        next = node->parent();
    forgetNodes(node);
    delete node;
    if (next)
        m_pTree->selectNode(next);
    return 1;
}

void CINV_TreeManipulator::CompareItems(IItem *first, IItem *second)
{
    m_project.CompareItems(first, second);
}

int CINV_TreeManipulator::PasteFromClipboard(IItem **item)
{
    // The caller takes over the object that was read. With nowhere to put it, it is deleted here
    // and the result is 0; a failed read sets the caller's pointer to null.
    IItem *read = CClipboardHelper().ReadObject();
    if (!item) {
        delete read;
        return 0;
    }
    *item = read;
    return read ? 1 : 0;
}

// --- selection, opening ---

void CINV_TreeManipulator::OnSelChanged()
{
    m_hCurrent = m_pTree ? m_pTree->selectedNode() : nullptr;
    IItem *item = GetCurrentItem();
    if (item)
        item->Activate();
    if (!projectItem())
        return;
    IItem *current = m_project.GetCurrentDrive();
    IItem *drive = driveOf(item);
    // Selecting the project, which lies in no drive, keeps the current drive; so does moving
    // between items of the same drive.
    if (drive && drive != current)
        m_project.SetCurrentDrive(drive);
}

int CINV_TreeManipulator::OpenSelected()
{
    IItem *item = GetSelectedItem();
    // Activation comes before the view is opened, and an item that answers 0 to it is not opened.
    if (!item || item->Activate() == 0)
        return 0;
    IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey());
    if (!handler)
        return 0;
    handler->OpenView(item);
    return 1;
}

int CINV_TreeManipulator::SelectItem(const IItem *item)
{
    QTreeWidgetItem *node = m_pTree ? revealNodeOf(item) : nullptr;
    if (!node || !m_pTree)
        return 0;
    m_pTree->selectNode(node);
    return 1;
}

void CINV_TreeManipulator::RunItemCommand()
{
    IItem *item = GetSelectedItem();
    if (!item || item->HasCommand() == 0)
        return;
    if (IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey()))
        handler->RunCommand(item);
}

QString CINV_TreeManipulator::GetCommandText() const
{
    const IItem *item = GetSelectedItem();
    return item ? item->GetCommandText() : QString();
}

// --- rename ---

int CINV_TreeManipulator::IsEditing() const
{
    return m_pTree && m_pTree->editControl() ? 1 : 0;
}

void CINV_TreeManipulator::FocusTree()
{
    // Kept to be compared with the editor open after the focus has moved; it is not followed
    // again, since ending the edit may have removed it.
    QLineEdit *editor = m_pTree ? m_pTree->editControl() : nullptr;
    if (!editor)
        return;
    m_pTree->setFocus();
    // A window that is not active moves no focus; then the edit ends here.
    // An editor opened again by the rename's checks stays open.
    if (m_pTree->editControl() == editor)
        m_pTree->endEditLabelNow(false);
}

QString CINV_TreeManipulator::GetEditName() const
{
    const IItem *item = GetSelectedItem();
    return item ? item->GetName() : QString();
}

int CINV_TreeManipulator::BeginRename()
{
    m_hCurrent = m_pTree ? m_pTree->selectedNode() : nullptr;
    IItem *item = GetCurrentItem();
    if (!item || item->CanRename() == 0)
        return 0;
    QLineEdit *editor = m_pTree->editLabel(m_hCurrent);
    if (!editor)
        return 0;
    // The editor opens with the node's label, which can differ from the name. EndRename compares
    // and stores the text as a name, so the name has to be put in its place.
    editor->setText(item->GetName());
    editor->selectAll();
    editor->setFocus();
    return 1;
}

int CINV_TreeManipulator::refuseName(const QString &message)
{
    // The editor is opened again through BeginRename, so it shows the item's present name and not
    // the refused text. The 0 tells EndRename's caller that the rename is not finished.
    Prompt::messageBox(message, IPromptService::Ok, IPromptService::Warning);
    BeginRename();
    return 0;
}

int CINV_TreeManipulator::EndRename(int cancel)
{
    // Gives 1 once the edit has ended, whether renamed, cancelled or unchanged, and 0 when no
    // editor is open or the name was refused.
    if (!IsEditing())
        return 0;
    IItem *item = GetSelectedItem();
    if (cancel != 0 || !item) {
        m_pTree->endEditLabelNow(true);
        return 1;
    }
    // Blanks at either end are no part of a name, as in the new-project dialog.
    const QString text = m_pTree->editControl()->text().trimmed();
    // Has to come before the search for duplicates: the item is itself a child of its parent, so
    // its own unchanged name would be reported as taken. Closing as cancelled also keeps an empty
    // step out of the undo history.
    if (text == item->GetName()) {
        m_pTree->endEditLabelNow(true);
        return 1;
    }
    CNameHelper names;
    names.Add(item->GetParent());
    if (names.Exist(text) == 1)
        return refuseName(Utils::LoadStringW(IDS_NAME_EXISTS).arg(text));
    CINV_ProjectUtil check;
    if (check.CheckName(nameLabelOf(item), text, 0, ProjectFile::InvalidNameChars) != 0)
        return refuseName(check.GetMessage());

    pushRename(*item, text);
    m_pTree->endEditLabelNow(false);
    // The tree does not store the typed text, so the label is set from the item. Renaming and
    // ending the edit can call out to other code, hence the test that the node is still live.
    if (m_nodes.contains(m_hCurrent))
        m_hCurrent->setText(0, item->GetLabel());
    return 1;
}

void CINV_TreeManipulator::pushRename(IItem &item, const QString &name)
{
    const QString from = item.GetName();
    const QString text = Utils::LoadStringW(renameTextOf(&item)).arg(from, name);
    // By place, not by pointer: the item may be deleted and brought back as another object.
    const std::optional<ItemPath::Argument> place = ItemPath::Of(m_project.GetRoot(), &item);
    // While a step is being undone or redone the name is applied directly, as pushing a further
    // step would disturb the history being replayed. An item with no place below the root could
    // not be found again, so it gets no step either.
    if (!place || m_project.undoHistory().IsReplaying()) {
        applyName(item, name);
        return;
    }
    // These functions stay in the history after this call, so they hold copies of the place and
    // the names, and this object must still exist when they run. If nothing is found at the place,
    // nothing is renamed.
    const auto rename = [this, place = *place](const QString &to) {
        if (IItem *target = ItemPath::Find(m_project.GetRoot(), place.text, place.number))
            applyName(*target, to);
    };
    // Past this point the name is applied through the step: for a rename from A to B, the first
    // function sets B and the second sets A.
    m_project.undoHistory().Push(new CUndoStep(
        text, [rename, name] { rename(name); }, [rename, from] { rename(from); }));
}

void CINV_TreeManipulator::applyName(IItem &item, const QString &name)
{
    // Shared by a first rename, its undo and its redo, so all that depends on the name is brought
    // up to date here. The name is set first, because the calls below work with the renamed item.
    item.SetName(name);
    if (&item == m_project.GetCurrentDrive())
        m_project.SetCurrentDrive(&item);
    else if (&item == m_project.GetProjectItem())
        m_project.Rename(name);
    quint32 value = 2;
    // The event is given the address of the local value, which therefore has to live until
    // Broadcast returns.
    CUnsignedEvent event(QString::fromUtf16(Events::kConnectInfo), &value);
    m_services.Broadcast(&event);
    m_services.SetProjectModified();
    setLabel(&item);
}

int CINV_TreeManipulator::CanMoveDrive(const IItem *drive, const IItem *onto) const
{
    // Both must be different drives directly below the project, which makes them siblings and
    // gives both a valid place in the project's list. A null on either side gives 0.
    const IItem *project = projectItem();
    return project && drive && onto && drive != onto && isDrive(drive) && isDrive(onto) && drive->GetParent() == project
                   && onto->GetParent() == project
               ? 1
               : 0;
}

int CINV_TreeManipulator::MoveDrive(IItem *drive, IItem *onto)
{
    if (!CanMoveDrive(drive, onto))
        return 0;
    // This is a reference to the project's own list, so both places are read before anything
    // moves.
    const QList<IItem *> &siblings = projectItem()->GetChildren();
    // By place, not by pointer, as a rename: undone, the same places swap back.
    const int from = int(siblings.indexOf(drive));
    const int to = int(siblings.indexOf(onto));
    if (m_project.undoHistory().IsReplaying()) {
        applyMove(from, to);
        return 1;
    }
    m_project.undoHistory().Push(new CUndoStep(
        Utils::LoadStringW(IDS_STEP_MOVE_DRIVE).arg(drive->GetName()), [this, from, to] { applyMove(from, to); },
        [this, from, to] { applyMove(to, from); }));
    return 1;
}

int CINV_TreeManipulator::CanDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) const
{
    // A node that is not live becomes a null item here, and CanMoveDrive refuses it.
    return CanMoveDrive(knownItemOf(dragged), knownItemOf(target));
}

int CINV_TreeManipulator::DropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target)
{
    return MoveDrive(knownItemOf(dragged), knownItemOf(target));
}

void CINV_TreeManipulator::applyMove(int from, int to)
{
    IItem *project = projectItem();
    // The places may come from a step made when the list was different, so they are checked
    // against the list as it is now.
    if (!project || from < 0 || to < 0 || from >= project->GetChildren().size() || to >= project->GetChildren().size())
        return;
    IItem *moved = project->GetChildren().at(from);
    project->TakeChild(moved);
    // The place counts in the list without the moved drive. Moving A from 0 to 2 in A, B, C, D
    // leaves B, C, D and gives B, C, A, D, so a drive moved down lands after its target and one
    // moved up lands before it. Moving from 2 to 0 restores the first order.
    project->InsertChild(to, moved);
    QTreeWidgetItem *node = nodeOf(moved);
    if (QTreeWidgetItem *parent = node ? node->parent() : nullptr) {
        // A node taken out of the tree loses its expanded state, so it is saved here and set again
        // once the node is back in. The node is not deleted and stays in m_nodes, so the item's
        // handle remains valid.
        const bool expanded = node->isExpanded();
        parent->takeChild(parent->indexOfChild(node));
        parent->insertChild(to, node);
        node->setExpanded(expanded);
        m_pTree->selectNode(node);
    }
    m_services.SetProjectModified();
}

unsigned CINV_TreeManipulator::renameTextOf(const IItem *item) const
{
    if (item == m_project.GetProjectItem())
        return IDS_STEP_RENAME_PROJECT;
    return isDrive(item) ? IDS_STEP_RENAME_DRIVE : IDS_STEP_RENAME_ITEM;
}

QString CINV_TreeManipulator::nameLabelOf(const IItem *item) const
{
    // The message names the kind of item being renamed.
    if (item == m_project.GetProjectItem())
        return Utils::LoadStringW(IDS_LABEL_PROJECT_NAME);
    return Utils::LoadStringW(isDrive(item) ? IDS_LABEL_DRIVE_NAME : IDS_LABEL_ITEM_NAME);
}

// --- context menu ---

void CINV_TreeManipulator::SetPopupMenuHook(CCommandManager *commands, PopupMenuHook hook)
{
    m_pCommands = commands;
    m_popupHook = std::move(hook);
}

std::unique_ptr<QMenu> CINV_TreeManipulator::loadContextMenu() const
{
    // The resource is a menu of pop-ups; the first one is the context menu.
    QMenuBar bar;
    QString error;
    if (!MenuResource::load(&bar, IDR_EXPLORER_CONTEXT_MENU, *m_pCommands, &error)) {
        qCWarning(lcExplorer) << error;
        return nullptr;
    }
    QAction *first = bar.actions().value(0);
    QMenu *popup = first ? first->menu() : nullptr;
    if (!popup)
        return nullptr;
    // The pop-up is moved away from the bar, which is destroyed on return. Its window flags are
    // passed along because a change of parent would otherwise clear them and leave it an embedded
    // widget instead of a pop-up.
    popup->setParent(m_pTree->window(), popup->windowFlags());
    return std::unique_ptr<QMenu>(popup);
}

void CINV_TreeManipulator::ShowContextMenu(bool atSelection)
{
    if (!m_pTree)
        return;
    QPoint cursor = QCursor::pos();
    QTreeWidgetItem *hit = atSelection ? nullptr : m_pTree->itemAt(m_pTree->viewport()->mapFromGlobal(cursor));
    // A click on a node selects it first, so the menu's commands act on what was clicked. A click
    // beside the nodes falls back to the node already selected.
    if (hit)
        m_pTree->selectNode(hit);
    m_hCurrent = hit ? hit : m_pTree->selectedNode();
    if (atSelection) {
        const QRect node = m_hCurrent ? m_pTree->visualItemRect(m_hCurrent) : QRect();
        // Opened from the keyboard, the menu appears at the lower left of the node, or at the
        // viewport's top left corner when no visible node gives a position.
        cursor = m_pTree->viewport()->mapToGlobal(node.isValid() ? node.bottomLeft() : QPoint());
    }
    // The selection and m_hCurrent have been updated by now, even when no menu can be shown.
    if (!m_popupHook || !m_pCommands)
        return;
    if (std::unique_ptr<QMenu> popup = loadContextMenu()) {
        // An item without a command of its own has no entry for it here.
        const IItem *item = GetCurrentItem();
        // Set either way each time, since the item can differ from one menu to the next.
        if (QAction *itemCommand = m_pCommands->findAction(ID_EXPLORER_ITEM_COMMAND))
            itemCommand->setVisible(item && item->HasCommand() != 0);
        // The menu is destroyed when this block ends, so the hook has to be done with it before it
        // returns.
        m_popupHook(*popup, cursor);
    }
}

// --- requests to the object handlers ---

int CINV_TreeManipulator::CanAddObject() const
{
    IItem *item = GetCurrentItem();
    if (!item)
        return 0;
    QList<CObjectProperty> objects;
    CObjectHandlerFactory::GetInstance().GetObjectList(item, objects);
    return objects.isEmpty() ? 0 : 1;
}

void CINV_TreeManipulator::AddObject()
{
    IItem *item = GetCurrentItem();
    if (!item)
        return;
    QList<CObjectProperty> objects;
    CObjectHandlerFactory::GetInstance().GetObjectList(item, objects);
    // The name proposed is one that no child of the item has yet, so that OK
    // on the proposal adds something.
    CNameHelper names;
    names.Add(item);
    AddObjectChoice choice;
    choice.strNewName = names.MakeUnique(Utils::LoadStringW(IDS_ADD_OBJECT_NEW_NAME));
    // The dialog is asked last, and a false result from it leaves the project untouched.
    if (objects.isEmpty() || !m_addObjectDialog || !m_addObjectDialog(objects, choice))
        return;
    // Cleared before the request, so that a value left by an earlier AddItem is not mistaken for
    // this one's result. If the request adds no node, it stays null and the selection is kept.
    m_pLastAdded = nullptr;
    const int pushed = m_project.undoHistory().pushCount();
    CObjectHandlerFactory::GetInstance().DoProcess(choice.strHandler, choice.strObject, item, choice.strNewName, 0);
    // The user sees what was added.
    if (QTreeWidgetItem *added = m_pTree ? revealNodeOf(m_pLastAdded) : nullptr)
        m_pTree->selectNode(added);
    // Not kept any longer than needed, as the item may be deleted later.
    m_pLastAdded = nullptr;
    markChangedUnlessStep(pushed);
}

void CINV_TreeManipulator::DeleteSelected()
{
    IItem *item = GetSelectedItem();
    if (!item || item->CanDelete() == 0)
        return;
    // The question names what goes.
    const QString question =
        Utils::LoadStringW(isDrive(item) ? IDS_DELETE_DRIVE_QUESTION : IDS_DELETE_QUESTION).arg(item->GetDisplayName());
    if (Prompt::messageBox(question, IPromptService::YesNo, IPromptService::Question) != IPromptService::IdYes)
        return;
    // Asked while the item still exists, as the answer comes from walking up the parents.
    const bool currentDriveGoes = holds(item, m_project.GetCurrentDrive());
    // The node goes first, while the item can still be read to find it; afterDelete brings it back
    // if the deletion fails.
    projectOperation()->RemoveItem(item);
    const int pushed = m_project.undoHistory().pushCount();
    const int deleted = requestOn(QString::fromUtf16(ObjectRequest::kDelete), projectItem(), item);
    // After a successful deletion the item pointer must not be followed; afterDelete uses it just
    // in the failed case.
    afterDelete(item, deleted == 1, currentDriveGoes);
    if (deleted == 1)
        markChangedUnlessStep(pushed);
}

void CINV_TreeManipulator::markChangedUnlessStep(int pushCountBefore)
{
    // A step marks the project itself; another change leaves the saved state behind.
    if (m_project.undoHistory().pushCount() == pushCountBefore)
        m_services.SetProjectModified();
}

void CINV_TreeManipulator::afterDelete(IItem *item, bool deleted, bool currentDriveDeleted)
{
    // A request that was never sent because the item had no place in the project ends here too,
    // since requestOn then gives 0.
    if (!deleted) {
        // The item is still in the project: show it again; nothing changed.
        RebuildTree(nullptr);
        if (QTreeWidgetItem *node = revealNodeOf(item))
            m_pTree->selectNode(node);
        return;
    }
    if (IItem *project = projectItem()) {
        const QList<IItem *> &drives = project->GetChildren();
        // With drives A, B and C and A current, deleting A makes B current, while deleting C
        // leaves A. Without any drive left, the current drive is set to null.
        if (drives.isEmpty())
            m_project.SetCurrentDrive(nullptr);
        else
            // The project still points at a deleted current drive.
            m_project.SetCurrentDrive(currentDriveDeleted ? drives.first() : m_project.GetCurrentDrive());
    }
}

int CINV_TreeManipulator::CanPaste() const
{
    const IItem *item = GetSelectedItem();
    if (!item)
        return 0;
    CClipboardHelper clipboard;
    // Just the type key is read, which is enough for the item to decide; the object itself is not.
    clipboard.ReadTypeKey();
    return item->CanPaste(clipboard.GetTypeKey());
}

void CINV_TreeManipulator::Paste()
{
    IItem *item = GetCurrentItem();
    if (!item)
        return;
    CClipboardHelper clipboard;
    clipboard.ReadTypeKey();
    // Asked again here, because the clipboard may have changed since CanPaste, and because the
    // target is the current item while CanPaste asks the selected one.
    if (item->CanPaste(clipboard.GetTypeKey()) == 0)
        return;
    const int pushed = m_project.undoHistory().pushCount();
    if (requestOn(QString::fromUtf16(ObjectRequest::kPaste), projectItem(), item) == 1)
        markChangedUnlessStep(pushed);
}
