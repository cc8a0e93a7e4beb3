#pragma once

#include "pellux/KeyedRegistry.h"
#include "pellux/PelluxExport.h"

#include <QString>

#include <functional>

class IItem;
class IItem_UI_Handler;

// Registry by item type key: the UI handler of each type and the function
// that makes an empty item of that type (used when a tree is read back).
// Registrations are kept per owner (see KeyedRegistry).
class PELLUX_EXPORT CINV_Item_Factory
{
public:
    using Creator = std::function<IItem *()>;

    static CINV_Item_Factory &GetInstance();

    // The handler of a type key, or null. Not owned.
    IItem_UI_Handler *GetUIHandler(const QString &typeKey) const;
    void RegisterUIHandler(const QString &typeKey, IItem_UI_Handler *handler, const void *owner = nullptr);

    // A new, empty item of the type, or null when no creator is registered.
    IItem *CreateItem(const QString &typeKey) const;
    void RegisterCreator(const QString &typeKey, Creator creator, const void *owner = nullptr);

    // Forgets what the owner registered for a type key; the plug-in calls
    // this before its library goes away.
    void Unregister(const QString &typeKey, const void *owner = nullptr);

private:
    CINV_Item_Factory() = default;

    KeyedRegistry<IItem_UI_Handler *> m_handlers;
    KeyedRegistry<Creator> m_creators;
};
