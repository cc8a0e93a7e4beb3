#pragma once

#include "model/DriveValues.h"

#include "pellux/ObjectHandlerFactory.h"

#include <QByteArray>
#include <QUndoCommand>

#include <vector>

class CDriveItem;
class IItem;
struct DriveContext;

namespace DriveSteps {
// Pushes the step onto the project's history when the item belongs to the
// project the user edits; otherwise (no history, another project's item, or
// while a step is replayed) carries it out at once. Takes ownership of the step.
void Apply(DriveContext &context, const IItem &item, QUndoCommand *step);
} // namespace DriveSteps

// Where an item stands: its path from the top of its tree, so that a step
// finds it again after a drive above it was taken away and brought back as
// a new object.
class CItemPlace
{
public:
    explicit CItemPlace(IItem &item);
    // Null when nothing stands there any more.
    IItem *Find() const;

private:
    IItem *m_pTop; // not owned: the tree's root, which the history outlives
    ItemPath::Argument m_path;
};

// Values of one drive changed at once: an edit in a view, a read from the
// drive, a copy in the compare details. It keeps only the values that
// change, so taking it back touches nothing else of the drive.
class CValueChangeStep : public QUndoCommand
{
public:
    // shownBy: the item whose view made the change and shows it already.
    CValueChangeStep(CDriveItem &drive, std::vector<ValueChange> changes, const QString &text, const IItem *shownBy,
                     QUndoCommand *step = nullptr);

    void redo() override { apply(true); }
    void undo() override { apply(false); }

private:
    void apply(bool after);

    CItemPlace m_drive;
    std::vector<ValueChange> m_changes;
    QStringList m_groups;    // those of the changes
    const IItem *m_pShownBy; // compared only, never followed; only until the first redo
};

// A drive put below its parent or taken away again. The drive is kept as its
// stored tree, so it comes back with its values, at its place among its
// siblings.
class CDrivePlacement : public QUndoCommand
{
protected:
    // The drive stands, or is to stand, at the index below the parent.
    CDrivePlacement(DriveContext &context, IItem &parent, int index, IItem &drive, const QString &text,
                    QUndoCommand *step = nullptr);

    void put();
    void takeAway();

private:
    DriveContext &m_context; // not owned: the factory's
    CItemPlace m_parent;
    int m_nIndex;
    QByteArray m_snapshot;
};

// Deleting a drive.
class CDriveRemoval : public CDrivePlacement
{
public:
    CDriveRemoval(DriveContext &context, IItem &drive, const QString &text);

    void redo() override { takeAway(); }
    void undo() override { put(); }
};

// Pasting or adding a drive: a copy of the drive given goes last below the parent.
class CDriveInsertion : public CDrivePlacement
{
public:
    CDriveInsertion(DriveContext &context, IItem &parent, IItem &drive, const QString &text);
    // One of several drives added in one step: it goes after those the step
    // already holds.
    CDriveInsertion(DriveContext &context, IItem &parent, IItem &drive, QUndoCommand &step);

    void redo() override { put(); }
    void undo() override { takeAway(); }
};
