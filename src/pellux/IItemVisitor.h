#pragma once

#include "pellux/PelluxExport.h"

class IItem;

class PELLUX_EXPORT IItemVisitor
{
public:
    virtual ~IItemVisitor() = default;
    // Called on entering an item, before its children.
    virtual void Visit(IItem *item) = 0;
    // Called after all of the item's children were visited.
    virtual void Leave(IItem *item) = 0;
};
