#pragma once

#include "DriveState.h"

#include "pellux/ObjectHandlerFactory.h"

#include <QUndoCommand>

class CDriveItem;
class IItem;
struct DriveContext;

// A drive's move to another version of its model as one step of the
// project's history; undo gives back the old version and every old value.
class CVersionChangeCommand : public QUndoCommand
{
public:
    CVersionChangeCommand(DriveContext &context, CDriveItem &drive, const CDriveModel &to);

    // Pushes the step onto the project's history, or carries it out at once
    // where no history is kept.
    static void Run(DriveContext &context, CDriveItem &drive, const CDriveModel &to);

    void redo() override;
    void undo() override;

private:
    // The drive is found again by its path: a later step may have made it anew.
    void show(const DriveState &state);

    DriveContext &m_context; // not owned: the factory's
    IItem *m_pRoot;          // not owned: the drive's parent (or the drive), which outlives the project's history
    ItemPath::Argument m_drive;
    DriveState m_before;
    DriveState m_after;
};
