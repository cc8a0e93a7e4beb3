#pragma once

#include "pellux/Item.h"

struct DriveContext;

// The project item: below the container root, above the drives. Keeps the
// project file's path and the unsaved-changes mark (CItem), and carries out
// the commands on the whole line of drives (host/LineCommands.h).
class CProjectItem : public CItem
{
public:
    CProjectItem(DriveContext &context, const QString &name);

    int CanRename() const override { return 1; }
    // Drives are pasted onto the project.
    int CanPaste(const QString &typeKey) const override;

    bool HandlesCommand(unsigned id) const override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool OnCommand(unsigned id) override;

private:
    DriveContext &m_context; // not owned: the factory's
};
