#pragma once

#include "CurrentDrive.h"
#include "PluginStrings.h"
#include "ViewRegistry.h"

#include "host/IAppImpl.h"

class CModelCatalog;
struct LocalText;

// What the plug-in's items need of the plug-in: owned by the factory, which
// outlives every item it made.
struct DriveContext
{
    const CModelCatalog *pCatalog = nullptr; // not owned: the factory's
    IAppImpl *pAppImpl = nullptr;            // not owned: the host's; null until SetAppImpl
    QString stringFolder;                    // the plug-in's string tables, beside the library
    CCurrentDrive currentDrive;
    int lastZoom = 100; // percent; a new parameter view starts at it
    bool changedOnly = false; // a new parameter view starts with this filter
    // Last, so the views close before anything they show goes away.
    CViewRegistry views;

    bool IsMakerMode() const { return pAppImpl && pAppImpl->IsMakerMode(); }
    // The plug-in's own text in the interface language; empty before the
    // host services are known.
    QString Text(PluginStringId id) const;
    // Model data in the interface language.
    QString Text(const LocalText &text) const;
    // A message box through the host's prompt service, under the plug-in's
    // title; without the host services it is only logged.
    void ShowMessage(const QString &text, IPromptService::Icon icon) const;
};
