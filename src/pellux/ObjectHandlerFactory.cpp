/*
 * Passes requests to registered handlers, and converts between an item and its position below a
 * target. ItemPath::Of and ItemPath::Find are inverse and must keep to one format. The result
 * holds child indices, not identities, so it names the same item only while the child lists stay
 * unchanged.
 */
#include "pellux/ObjectHandlerFactory.h"

#include "pellux/IItem.h"

#include <QStringList>

CObjectHandlerFactory &CObjectHandlerFactory::GetInstance()
{
    static CObjectHandlerFactory instance;
    return instance;
}

int CObjectHandlerFactory::GetObjectList(IItem *item, QList<CObjectProperty> &list)
{
    m_handlers.ForEach([&](const QString &, IObjectHandler *handler) { handler->GetObjectList(item, list); });
    // Tells whether the list holds anything, including entries that the caller had put there.
    return list.isEmpty() ? 0 : 1;
}

int CObjectHandlerFactory::DoProcess(const QString &handlerKey, const QString &request, IItem *target,
                                     const QString &text, int number)
{
    IObjectHandler *const *handler = m_handlers.Find(handlerKey);
    return handler && *handler ? (*handler)->DoProcess(request, target, text, number) : 0;
}

void CObjectHandlerFactory::RegisterHandler(const QString &handlerKey, IObjectHandler *handler)
{
    // The handler is its own owner, so UnregisterHandler finds the entry by the same pointer.
    m_handlers.Add(handlerKey, handler, handler);
}

void CObjectHandlerFactory::UnregisterHandler(const QString &handlerKey, const IObjectHandler *handler)
{
    m_handlers.Remove(handlerKey, handler);
}

namespace {
const QChar kPathSeparator = u'/';

IItem *childAt(const IItem &parent, qsizetype index)
{
    const QList<IItem *> &children = parent.GetChildren();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

// One step of a path: decimal digits only, without sign or blanks.
std::optional<qsizetype> stepOf(QStringView text)
{
    // Nine digits reach 999999999 at most, which fits a 32-bit qsizetype.
    constexpr qsizetype kMaxDigits = 9;
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    qsizetype index = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        index = index * 10 + (c.unicode() - u'0');
    }
    return index;
}
} // namespace

namespace ItemPath {

std::optional<Argument> Of(const IItem *target, const IItem *item)
{
    QList<qsizetype> steps;
    // Climbs from the item to the target, putting each index in front so that the outermost comes
    // first. An item outside the target's subtree ends at a root, where the missing parent gives
    // -1.
    for (; item && item != target; item = item->GetParent()) {
        const IItem *parent = item->GetParent();
        const qsizetype index = parent ? parent->GetChildren().indexOf(item) : -1;
        if (index < 0)
            return std::nullopt;
        steps.prepend(index);
    }
    if (!item || !target)
        return std::nullopt;
    // The target itself gives -1 and its third child gives 2, both with empty text; only deeper
    // items need a path.
    if (steps.size() <= 1)
        return Argument{QString(), steps.isEmpty() ? -1 : int(steps.first())};
    QStringList parts;
    for (const qsizetype step : steps)
        parts.append(QString::number(step));
    return Argument{parts.join(kPathSeparator), -1};
}

IItem *Find(IItem *target, const QString &text, int number)
{
    if (!target)
        return nullptr;
    if (text.isEmpty())
        return number == -1 ? target : childAt(*target, number);
    // Of pairs every path with -1, so any other number is refused.
    if (number != -1)
        return nullptr;
    IItem *item = target;
    // Empty parts are kept by split, so "0//6" or "0/" fails in stepOf.
    for (const QStringView part : QStringView(text).split(kPathSeparator)) {
        const std::optional<qsizetype> step = stepOf(part);
        item = step ? childAt(*item, *step) : nullptr;
        if (!item)
            return nullptr;
    }
    return item;
}

} // namespace ItemPath
