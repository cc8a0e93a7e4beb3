#pragma once

#include "host/IDriveData.h"

#include <QHash>
#include <QStringList>

// Named integer settings, kept in the order they were first set.
class CPropertyGroup : public IPropertyGroup
{
public:
    QStringList GetNames() const override { return m_names; }
    int GetInt(const QString &name, int defaultValue) const override;
    void SetInt(const QString &name, int value) override;

    bool Contains(const QString &name) const { return m_values.contains(name); }
    // Same names with the same values, in any order.
    bool operator==(const CPropertyGroup &other) const { return m_values == other.m_values; }

private:
    QStringList m_names;
    QHash<QString, int> m_values;
};
