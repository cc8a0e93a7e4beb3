#pragma once

class IItem;
class IUndoHistory;
struct CommissioningRecord;

// The open project's item as the host services see it; the project
// implements it, so the host does not depend on the project.
class IProjectAccess
{
public:
    virtual ~IProjectAccess() = default;
    // Null while no project is open.
    virtual IItem *GetProjectItem() const = 0;
    // The drive the user works on; null while there is none.
    virtual IItem *GetCurrentDrive() { return nullptr; }
    // The open project's history of steps; null where none is kept.
    virtual IUndoHistory *GetUndoHistory() const { return nullptr; }
    // The project changed in a way that is no step of its history.
    virtual void ChangedOutsideHistory() {}
    // Keeps the record in the project's history, stored with the next save;
    // false where no history can take it (none kept, or a newer one).
    virtual bool AddCommissioningRecord(const CommissioningRecord &) { return false; }
};
