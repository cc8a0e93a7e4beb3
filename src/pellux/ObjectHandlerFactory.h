#pragma once

#include "pellux/KeyedRegistry.h"
#include "pellux/ObjectProperty.h"
#include "pellux/PelluxExport.h"

#include <QList>
#include <QString>

#include <optional>

class IItem;

// How "REQ_FOR_DELETE" and "JOB:PASTE" name the item they act on, relative
// to the request's target, in the request's text and number:
// - text empty: number is the index among the target's children, -1 the
//   target itself. Drives below the project item are always sent so.
// - text not empty: the path of child indices from the target, outermost
//   first, in decimal and separated by '/' ("0/6": the seventh child of the
//   target's first child); number is then -1, which names no child, so a
//   handler that reads only the number deletes nothing.
namespace ItemPath {
struct Argument
{
    QString text;
    int number = -1;
};
// The arguments that name the item; none when it is neither the target nor
// below it.
PELLUX_EXPORT std::optional<Argument> Of(const IItem *target, const IItem *item);
// The item that the arguments name, or null when they name none.
PELLUX_EXPORT IItem *Find(IItem *target, const QString &text, int number);
} // namespace ItemPath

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
    int DoProcess(const QString &handlerKey, const QString &request, IItem *target, const QString &text, int number);

    // Handlers are not owned; the plug-in unregisters them before it unloads.
    // A key's latest handler is the one asked (see KeyedRegistry).
    void RegisterHandler(const QString &handlerKey, IObjectHandler *handler);
    void UnregisterHandler(const QString &handlerKey, const IObjectHandler *handler);

private:
    CObjectHandlerFactory() = default;

    KeyedRegistry<IObjectHandler *> m_handlers;
};
