#pragma once

#include "host/Contract.h"

class IItem;

// Told by a drive's communication object when an item changed.
class TORVANE_CONTRACT ICommNotifyClient
{
public:
    virtual ~ICommNotifyClient() = default;
    virtual void OnCommEvent(int code, int value) = 0;
    virtual void OnItemChanged(IItem *item) = 0;
    virtual void OnItemStateChanged(IItem *item) = 0;
};
