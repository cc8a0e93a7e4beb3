#pragma once

#include "host/Contract.h"

#include <QString>

class TORVANE_CONTRACT IModelDescription
{
public:
    virtual ~IModelDescription() = default;
    virtual QString GetModel() const = 0;
    virtual QString GetVersion() const = 0;
};

// The drive models that the plug-in offers, in its own order.
class TORVANE_CONTRACT IModelCatalog
{
public:
    virtual ~IModelCatalog() = default;
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const IModelDescription *GetAt(int index) const = 0;
};
