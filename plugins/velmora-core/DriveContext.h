#pragma once

#include "CurrentDrive.h"
#include "ViewRegistry.h"

#include "host/IAppImpl.h"

class CModelCatalog;

// What the plug-in's items need of the plug-in: owned by the factory, which
// outlives every item it made.
struct DriveContext
{
    const CModelCatalog *pCatalog = nullptr; // not owned: the factory's
    IAppImpl *pAppImpl = nullptr;            // not owned: the host's; null until SetAppImpl
    CCurrentDrive currentDrive;
    // Last, so the views close before anything they show goes away.
    CViewRegistry views;

    bool IsMakerMode() const { return pAppImpl && pAppImpl->IsMakerMode(); }
};
