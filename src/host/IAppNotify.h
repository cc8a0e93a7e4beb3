#pragma once

#include "host/Contract.h"

// Receiver of the project-changed notification.
class TORVANE_CONTRACT IAppNotify
{
public:
    virtual ~IAppNotify() = default;
    virtual void OnModified() = 0;
};
