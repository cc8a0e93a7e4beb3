#include "pellux/Item.h"

#include "pellux/IItemVisitor.h"

#include <algorithm>

void IItem::Accept(IItemVisitor &visitor)
{
    visitor.Visit(this);
    // Copy: a visitor may not change the list, but a child list that changes
    // under the walk must not crash it.
    const QList<IItem *> children = GetChildren();
    for (IItem *child : children)
        child->Accept(visitor);
    visitor.Leave(this);
}

CItem::CItem(const QString &typeKey, const QString &name) : m_strTypeKey(typeKey), m_strName(name) {}

CItem::~CItem()
{
    qDeleteAll(m_children);
}

int CItem::IsEqual(const IItem *other) const
{
    return other && other->GetTypeKey() == m_strTypeKey ? 1 : 0;
}

void CItem::AddChild(IItem *child)
{
    InsertChild(m_children.size(), child);
}

void CItem::InsertChild(qsizetype index, IItem *child)
{
    // Only a child that already names this parent can be in the list; the
    // scan is skipped for fresh children so building wide trees stays linear.
    if (!child || (child->GetParent() == this && m_children.contains(child)))
        return;
    child->SetParent(this);
    m_children.insert(std::clamp<qsizetype>(index, 0, m_children.size()), child);
}

IItem *CItem::TakeChild(IItem *child)
{
    if (!m_children.removeOne(child))
        return nullptr;
    child->SetParent(nullptr);
    return child;
}
