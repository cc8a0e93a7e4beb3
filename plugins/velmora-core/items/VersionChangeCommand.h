#pragma once

#include "items/DriveSteps.h"
#include "model/DriveState.h"

#include <QUndoCommand>

class CDriveItem;
struct DriveContext;

// A drive's move to another version of its model as one step of the
// project's history; undo gives back the old version and every old value.
class CVersionChangeCommand : public QUndoCommand
{
public:
    CVersionChangeCommand(const DriveContext &context, CDriveItem &drive, const CDriveModel &to);

    void redo() override;
    void undo() override;

private:
    void show(const DriveState &state);

    CItemPlace m_drive; // a later step may have made the drive anew
    DriveState m_before;
    DriveState m_after;
};
