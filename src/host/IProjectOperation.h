#pragma once

#include "host/Contract.h"

class IItem;

// How the model side tells the explorer's tree what to show.
class TORVANE_CONTRACT IProjectOperation
{
public:
    virtual ~IProjectOperation() = default;
    // Nonzero when the tree could delete all nodes.
    virtual int ClearTree() = 0;
    virtual int RebuildTree(IItem *item) = 0;
    virtual int RemoveItem(IItem *item) = 0;
    virtual int AddItem(IItem *parent, IItem *item) = 0;
    virtual void CompareItems(IItem *first, IItem *second) = 0;
    // 1 when an item was read from the clipboard; the caller owns it.
    virtual int PasteFromClipboard(IItem **item) = 0;
};
