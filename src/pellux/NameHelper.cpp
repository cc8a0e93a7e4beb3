#include "pellux/NameHelper.h"

#include "pellux/IItem.h"

void CNameHelper::Add(const IItem *parent)
{
    if (!parent)
        return;
    for (const IItem *child : parent->GetChildren())
        m_names.insert(child->GetName());
}

QString CNameHelper::MakeUnique(const QString &base) const
{
    if (!Exist(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (!Exist(candidate))
            return candidate;
    }
}
