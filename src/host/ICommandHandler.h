#pragma once

#include "host/Contract.h"

class TORVANE_CONTRACT ICommandHandler
{
public:
    virtual ~ICommandHandler() = default;
    // Reserved; the host never calls it.
    virtual void Reserved() = 0;
    virtual int OnCommand40181() = 0;
    virtual int OnCommand40180() = 0;
};
