#pragma once

#include "model/PluginText.h"

#include "host/IAppImpl.h"

class CLinkTrafficLog;
class CModelCatalog;
class IDriveViews;

// What the plug-in's items need of the plug-in: owned by the factory, which
// outlives every item it made.
struct DriveContext final : IPluginText
{
    CModelCatalog *pCatalog = nullptr;   // not owned: the factory's; the models page reads it anew
    IAppImpl *pAppImpl = nullptr;        // not owned: the host's; null until SetAppImpl
    QString stringFolder;                // the plug-in's string tables, beside the library
    int lastZoom = 100;                  // percent; a new parameter view starts at it
    bool changedOnly = false;            // a new parameter view starts with this filter
    IDriveViews *pViews = nullptr;       // not owned: the factory's, set before any item is made
    CLinkTrafficLog *pTraffic = nullptr; // not owned: the factory's; hears every drive link's frames

    bool IsMakerMode() const { return pAppImpl && pAppImpl->IsMakerMode(); }
    // The shell's current drive; null when there is none.
    IItem *CurrentDrive() const { return pAppImpl ? pAppImpl->GetCurrentDrive() : nullptr; }
    // The plug-in's own text in the interface language; empty before the
    // host services are known.
    QString Text(PluginStringId id) const override;
    // Model data in the interface language.
    QString Text(const LocalText &text) const override;
    // A message box through the host's prompt service, under the plug-in's
    // title; without the host services it is only logged.
    void ShowMessage(const QString &text, IPromptService::Icon icon) const;
};
