#pragma once

#include "pellux/ObjectHandlerFactory.h"

#include <QByteArray>
#include <QUndoCommand>

class CParameterGroupItem;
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

// One edit of a parameter's value in its group's view.
class CValueEditStep : public QUndoCommand
{
public:
    CValueEditStep(DriveContext &context, CParameterGroupItem &group, const QString &code, int from, int to,
                   const QString &text);

    void redo() override { setValue(m_nTo); }
    void undo() override { setValue(m_nFrom); }

private:
    void setValue(int value);

    DriveContext &m_context; // not owned: the factory's
    CItemPlace m_group;
    QString m_strCode;
    int m_nFrom;
    int m_nTo;
    bool m_bShownByView = true; // the view that made the edit shows it already
};

// A drive put below its parent or taken away again. The drive is kept as its
// stored tree, so it comes back with its values, at its place among its
// siblings.
class CDrivePlacement : public QUndoCommand
{
protected:
    // The drive stands, or is to stand, at the index below the parent.
    CDrivePlacement(DriveContext &context, IItem &parent, int index, IItem &drive, const QString &text);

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

    void redo() override { put(); }
    void undo() override { takeAway(); }
};
