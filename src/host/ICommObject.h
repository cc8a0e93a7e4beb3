#pragma once

#include "host/Contract.h"

class ICommNotifyClient;

// A drive's link to the hardware.
class TORVANE_CONTRACT ICommObject
{
public:
    virtual ~ICommObject() = default;
    // 1 when the drive is online.
    virtual int GetState() const = 0;
    virtual void ProjectClosing() = 0;
    virtual void DriveActivated() = 0;
    // Not owned; the client must outlive the object or be removed.
    virtual void AddNotifyClient(ICommNotifyClient *client) = 0;
};
