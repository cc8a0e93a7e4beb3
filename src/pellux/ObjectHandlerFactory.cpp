#include "pellux/ObjectHandlerFactory.h"

CObjectHandlerFactory &CObjectHandlerFactory::GetInstance()
{
    static CObjectHandlerFactory instance;
    return instance;
}

int CObjectHandlerFactory::GetObjectList(IItem *item, QList<CObjectProperty> &list)
{
    for (const auto &[key, handler] : m_handlers)
        handler->GetObjectList(item, list);
    return list.isEmpty() ? 0 : 1;
}

int CObjectHandlerFactory::DoProcess(const QString &handlerKey, const QString &request, IItem *target,
                                     const QString &text, int number)
{
    const auto it = m_handlers.find(handlerKey);
    if (it == m_handlers.end() || !it->second)
        return 0;
    return it->second->DoProcess(request, target, text, number);
}

void CObjectHandlerFactory::RegisterHandler(const QString &handlerKey, IObjectHandler *handler)
{
    m_handlers[handlerKey] = handler;
}

void CObjectHandlerFactory::UnregisterHandler(const QString &handlerKey)
{
    m_handlers.erase(handlerKey);
}
