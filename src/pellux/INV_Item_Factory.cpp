/*
 * Keeps a UI handler and a creator per item type key in two separate registries, so a type may
 * have either one without the other.
 */
#include "pellux/INV_Item_Factory.h"

CINV_Item_Factory &CINV_Item_Factory::GetInstance()
{
    static CINV_Item_Factory instance;
    return instance;
}

IItem_UI_Handler *CINV_Item_Factory::GetUIHandler(const QString &typeKey) const
{
    IItem_UI_Handler *const *handler = m_handlers.Find(typeKey);
    // Find points at the stored pointer, so test it before following it.
    return handler ? *handler : nullptr;
}

void CINV_Item_Factory::RegisterUIHandler(const QString &typeKey, IItem_UI_Handler *handler, const void *owner)
{
    m_handlers.Add(typeKey, owner, handler);
}

IItem *CINV_Item_Factory::CreateItem(const QString &typeKey) const
{
    const Creator *creator = m_creators.Find(typeKey);
    return creator ? (*creator)() : nullptr;
}

void CINV_Item_Factory::RegisterCreator(const QString &typeKey, Creator creator, const void *owner)
{
    m_creators.Add(typeKey, owner, std::move(creator));
}

void CINV_Item_Factory::Unregister(const QString &typeKey, const void *owner)
{
    // Removes only entries under this exact owner; another owner's value for the key comes back
    // into use.
    m_handlers.Remove(typeKey, owner);
    m_creators.Remove(typeKey, owner);
}
