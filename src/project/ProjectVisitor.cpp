/*
 * Forwards m_nParam to the visited item as a notification or a storage step, skipping null items.
 */
#include "project/ProjectVisitor.h"

#include "pellux/IItem.h"

void CNotifyVisitor::Visit(IItem *item)
{
    if (item)
        item->Notify(unsigned(m_nParam), 0, 0);
}

void CPreSerializeVisitor::Visit(IItem *item)
{
    if (!item)
        return;
    item->BeforeSerialize(m_nParam);
    item->SetStoreFlag(1);
}

void CPostSerializeVisitor::Visit(IItem *item)
{
    if (!item)
        return;
    item->AfterSerialize(m_nParam);
    // The pre-visitor sets the flag in both modes; loading clears it here, storing leaves it set.
    if (m_nParam == 0)
        item->SetStoreFlag(1);
    else if (m_nParam == 1)
        item->SetStoreFlag(0);
}
