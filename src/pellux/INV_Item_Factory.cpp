/*
 * Keeps two independent maps under the same type keys, so a type may have a creator without a UI
 * handler or the reverse.
 */
#include "pellux/INV_Item_Factory.h"

CINV_Item_Factory &CINV_Item_Factory::GetInstance()
{
    static CINV_Item_Factory instance;
    return instance;
}

IItem_UI_Handler *CINV_Item_Factory::GetUIHandler(const QString &typeKey) const
{
    const auto it = m_handlers.find(typeKey);
    return it == m_handlers.end() ? nullptr : it->second;
}

void CINV_Item_Factory::RegisterUIHandler(const QString &typeKey, IItem_UI_Handler *handler)
{
    // Registering a key again replaces the pointer; the earlier handler is not deleted.
    m_handlers[typeKey] = handler;
}

IItem *CINV_Item_Factory::CreateItem(const QString &typeKey) const
{
    const auto it = m_creators.find(typeKey);
    return it == m_creators.end() ? nullptr : it->second();
}

void CINV_Item_Factory::RegisterCreator(const QString &typeKey, Creator creator)
{
    m_creators[typeKey] = std::move(creator);
}

void CINV_Item_Factory::Unregister(const QString &typeKey)
{
    m_handlers.erase(typeKey);
    m_creators.erase(typeKey);
}
