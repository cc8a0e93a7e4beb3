#pragma once

#include "pellux/PelluxExport.h"

#include <QSet>
#include <QString>

class IItem;

// The names of an item's children, to test a new name against.
class PELLUX_EXPORT CNameHelper
{
public:
    void Add(const IItem *parent);
    // 1 when the name is one of the collected names (exact comparison).
    int Exist(const QString &name) const { return m_names.contains(name) ? 1 : 0; }
    // The base name itself when free, else "base (2)", "base (3)", ...
    QString MakeUnique(const QString &base) const;

private:
    QSet<QString> m_names;
};
