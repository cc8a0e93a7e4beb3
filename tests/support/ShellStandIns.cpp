/*
 * Test doubles that log what the model side reports, so that a test can check the calls and their
 * order. TreeStandIn looks at the parent's child list during the call itself, because the tree may
 * change after it, and NotifyStandIn keeps each name as it read at that moment.
 */
#include "support/ShellStandIns.h"

#include <algorithm>

int TreeStandIn::ClearTree()
{
    calls.append(QStringLiteral("ClearTree"));
    return 1;
}

int TreeStandIn::RebuildTree(IItem *item)
{
    calls.append(QStringLiteral("RebuildTree"));
    rebuilt.append(item);
    return 1;
}

int TreeStandIn::RemoveItem(IItem *item)
{
    const IItem *parent = item->GetParent();
    const bool inTree = parent && parent->GetChildren().contains(item);
    calls.append(
        QStringLiteral("RemoveItem %1%2").arg(item->GetName(), inTree ? QString() : QStringLiteral(" (gone)")));
    return 1;
}

int TreeStandIn::AddItem(IItem *parent, IItem *item)
{
    const bool child = item->GetParent() == parent && parent->GetChildren().contains(item);
    calls.append(QStringLiteral("AddItem %1/%2%3")
                     .arg(parent->GetName(), item->GetName(), child ? QString() : QStringLiteral(" (not a child)")));
    return 1;
}

int TreeStandIn::PasteFromClipboard(IItem **item)
{
    // Ownership passes to the caller; a second paste without a refill hands out null and returns
    // 0.
    calls.append(QStringLiteral("PasteFromClipboard"));
    *item = clipboard.release();
    return *item ? 1 : 0;
}

qsizetype TreeStandIn::count(const QString &name) const
{
    // The added space keeps names whole: "AddItem" matches "AddItem Line/Pump", but "Add" does
    // not.
    return std::count_if(calls.cbegin(), calls.cend(),
                         [&name](const QString &call) { return call == name || call.startsWith(name + u' '); });
}

void NotifyStandIn::OnItemChanged(IItem *item)
{
    const IItem *parent = item->GetParent();
    changed.append(parent ? parent->GetName() + u'/' + item->GetName() : item->GetName());
}
