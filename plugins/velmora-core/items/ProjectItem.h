#pragma once

#include "pellux/Item.h"

// The project item: below the container root, above the drives. Keeps the
// project file's path and the unsaved-changes mark (CItem).
class CProjectItem : public CItem
{
public:
    explicit CProjectItem(const QString &name);

    int CanRename() const override { return 1; }
    // Drives are pasted onto the project.
    int CanPaste(const QString &typeKey) const override;
};
