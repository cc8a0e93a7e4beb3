#pragma once

#include "pellux/PelluxExport.h"

class IItem;

// What the user interface does with an item of one type.
class PELLUX_EXPORT IItem_UI_Handler
{
public:
    virtual ~IItem_UI_Handler() = default;
    virtual int RunCommand(IItem *item) = 0;
    virtual int OpenView(IItem *item) = 0;
};
