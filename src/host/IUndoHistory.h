#pragma once

#include "host/Contract.h"

class QUndoCommand;

// The open project's history of steps that the user can take back.
class TORVANE_CONTRACT IUndoHistory
{
public:
    virtual ~IUndoHistory() = default;
    // Takes ownership and runs the step's redo(); the step's text names it in
    // the Edit menu ("Rename drive Pump 1 to Pump A").
    virtual void Push(QUndoCommand *step) = 0;
    // True while a step is undone or redone, so that the changes it makes are
    // not recorded as new steps.
    virtual bool IsReplaying() const = 0;
};
