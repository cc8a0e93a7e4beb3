/*
 * Makes the changes of drives undoable. Apply either hands a step to the project's history or runs
 * it at once. Undo and redo delete drives and load them anew, so the steps hold no pointer to a
 * drive: CItemPlace finds it again by its path, and CDrivePlacement rebuilds it from a snapshot. A
 * step that cannot find or load its item marks itself obsolete.
 */
#include "items/DriveSteps.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "model/PluginLog.h"

#include "host/IProjectOperation.h"
#include "host/IUndoHistory.h"
#include "pellux/IItem.h"
#include "pellux/IItemVisitor.h"
#include "pellux/XMLSerializer.h"

#include <memory>

namespace {
// The serialization calls around a store or a load, on every item of a subtree.
class CSerializeNotice : public IItemVisitor
{
public:
    enum class When { Before, After };
    CSerializeNotice(When when, int mode) : m_when(when), m_nMode(mode) {}

    void Visit(IItem *item) override
    {
        if (m_when == When::Before)
            item->BeforeSerialize(m_nMode);
        else
            item->AfterSerialize(m_nMode);
    }
    void Leave(IItem *) override {}

private:
    When m_when;
    int m_nMode; // 0: storing, 1: loading
};

bool holds(const IItem *ancestor, const IItem *item)
{
    // An item counts as holding itself, and a null ancestor holds nothing.
    for (; item; item = item->GetParent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

IItem *topOf(IItem &item)
{
    IItem *top = &item;
    while (top->GetParent())
        top = top->GetParent();
    return top;
}

QByteArray snapshotOf(IItem &drive)
{
    CSerializeNotice before(CSerializeNotice::When::Before, 0);
    drive.Accept(before);
    QByteArray bytes;
    if (!CXMLSerializer::Store(bytes, &drive))
        qCWarning(lcVelmora) << "the drive" << drive.GetName() << "could not be kept for its step";
    // Sent even after a failed store, so that the items always get the closing call to match the
    // opening one.
    CSerializeNotice after(CSerializeNotice::When::After, 0);
    drive.Accept(after);
    return bytes;
}

IProjectOperation *treeOf(const DriveContext &context)
{
    return context.pAppImpl ? context.pAppImpl->GetProjectOperation() : nullptr;
}

void markChanged(const DriveContext &context)
{
    if (context.pAppImpl)
        context.pAppImpl->SetProjectModified();
}

} // namespace

void DriveSteps::Apply(DriveContext &context, const IItem &item, QUndoCommand *step)
{
    std::unique_ptr<QUndoCommand> owned(step);
    IUndoHistory *history = context.pAppImpl ? context.pAppImpl->GetUndoHistory() : nullptr;
    // A change made while a step is replayed belongs to that step.
    if (history && !history->IsReplaying() && holds(context.pAppImpl->GetProjectItem(), &item)) {
        history->Push(owned.release());
        return;
    }
    // Without a history, during a replay or for an item outside the project, the step runs once
    // and is then deleted, so it cannot be undone by itself.
    owned->redo();
}

CItemPlace::CItemPlace(IItem &item) : m_pTop(topOf(item))
{
    // The path starts at the topmost item, whose pointer is kept, so that item must outlive the
    // step.
    m_path = ItemPath::Of(m_pTop, &item).value_or(ItemPath::Argument{});
}

IItem *CItemPlace::Find() const
{
    return ItemPath::Find(m_pTop, m_path.text, m_path.number);
}

CValueChangeStep::CValueChangeStep(CDriveItem &drive, std::vector<ValueChange> changes, const QString &text,
                                   const IItem *shownBy, QUndoCommand *step)
    : QUndoCommand(text, step), m_drive(drive), m_changes(std::move(changes)), m_pShownBy(shownBy)
{
    for (const ValueChange &change : m_changes) {
        // Each group is noted once, in order of appearance: changes in groups A, B, A give A, B.
        if (!m_groups.contains(change.group))
            m_groups.append(change.group);
    }
}

void CValueChangeStep::apply(bool after)
{
    auto *drive = dynamic_cast<CDriveItem *>(m_drive.Find());
    if (!drive) {
        setObsolete(true);
        return;
    }
    drive->GetData().Apply(m_changes, after);
    drive->ShowValuesChanged(m_groups, m_pShownBy);
    // The view that made the change shows it already, but this holds for the first run alone; a
    // later undo or redo must update that view too.
    m_pShownBy = nullptr;
}

CDrivePlacement::CDrivePlacement(DriveContext &context, IItem &parent, int index, IItem &drive, const QString &text,
                                 QUndoCommand *step)
    : QUndoCommand(text, step), m_context(context), m_parent(parent), m_nIndex(index), m_snapshot(snapshotOf(drive))
{
}

void CDrivePlacement::put()
{
    IItem *parent = m_parent.Find();
    IItem *drive = nullptr;
    if (!parent || m_snapshot.isEmpty() || !CXMLSerializer::Load(m_snapshot, drive) || !drive) {
        setObsolete(true);
        return;
    }
    // The loaded items finish their loading before they join the tree, and the shell hears of the
    // drive once it has its place.
    CSerializeNotice loaded(CSerializeNotice::When::After, 1);
    drive->Accept(loaded);
    parent->InsertChild(m_nIndex, drive);
    if (IProjectOperation *tree = treeOf(m_context))
        tree->AddItem(parent, drive);
    markChanged(m_context);
}

void CDrivePlacement::takeAway()
{
    IItem *parent = m_parent.Find();
    // The drive is found by its index, so steps must be undone and redone in strict order. An
    // index past the end gives null.
    IItem *drive = parent ? parent->GetChildren().value(m_nIndex) : nullptr;
    if (!drive) {
        setObsolete(true);
        return;
    }
    // The shell forgets the item before it goes.
    if (IProjectOperation *tree = treeOf(m_context))
        tree->RemoveItem(drive);
    delete parent->TakeChild(drive);
    markChanged(m_context);
}

// The drive must have a parent. The base takes its snapshot now, while the drive still exists.
CDriveRemoval::CDriveRemoval(DriveContext &context, IItem &drive, const QString &text)
    : CDrivePlacement(context, *drive.GetParent(), int(drive.GetParent()->GetChildren().indexOf(&drive)), drive, text)
{
}

CDriveInsertion::CDriveInsertion(DriveContext &context, IItem &parent, IItem &drive, const QString &text)
    : CDrivePlacement(context, parent, int(parent.GetChildren().size()), drive, text)
{
}

// The earlier children of the step have not run yet, so they are counted in: 3 drives present and
// 2 insertions waiting give index 5. This holds as long as those children all insert below the
// same parent.
CDriveInsertion::CDriveInsertion(DriveContext &context, IItem &parent, IItem &drive, QUndoCommand &step)
    : CDrivePlacement(context, parent, int(parent.GetChildren().size()) + step.childCount(), drive, QString(), &step)
{
}
