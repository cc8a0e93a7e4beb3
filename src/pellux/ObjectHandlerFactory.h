#pragma once

#include "pellux/ObjectProperty.h"
#include "pellux/PelluxExport.h"

#include <QList>
#include <QString>

#include <map>

class IItem;

// One handler of model-changing requests ("REQ_FOR_DELETE", "JOB:PASTE", ...),
// registered by the plug-in under its handler key.
class PELLUX_EXPORT IObjectHandler
{
public:
    virtual ~IObjectHandler() = default;
    // Appends the objects that may be added below the item.
    virtual void GetObjectList(IItem *item, QList<CObjectProperty> &list) = 0;
    // 1 when the request was carried out.
    virtual int DoProcess(const QString &request, IItem *target, const QString &text, int number) = 0;
};

class PELLUX_EXPORT CObjectHandlerFactory
{
public:
    static CObjectHandlerFactory &GetInstance();

    // Asks every handler, in key order, for the objects addable below the item.
    int GetObjectList(IItem *item, QList<CObjectProperty> &list);
    // Hands the request to the handler of that key; 0 when there is none.
    int DoProcess(const QString &handlerKey, const QString &request, IItem *target, const QString &text,
                  int number);

    // Handlers are not owned; the plug-in unregisters them before it unloads.
    void RegisterHandler(const QString &handlerKey, IObjectHandler *handler);
    void UnregisterHandler(const QString &handlerKey);

private:
    CObjectHandlerFactory() = default;

    std::map<QString, IObjectHandler *> m_handlers;
};
