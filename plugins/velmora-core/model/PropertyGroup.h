#pragma once

#include "host/IDriveData.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

// Named integer settings, kept in the order they were first set.
class CPropertyGroup : public IPropertyGroup
{
public:
    struct Entry
    {
        QString name;
        int value;
        quint32 fingerprint = 0; // of the name: a scan compares numbers first
    };

    QStringList GetNames() const override;
    int GetInt(const QString &name, int defaultValue) const override;
    void SetInt(const QString &name, int value) override;
    // The value goes; the others keep their order.
    void Remove(const QString &name);

    bool Contains(const QString &name) const { return position(name) < m_entries.size(); }
    // The same, looking first at the position where the name usually is (a
    // model's parameters come back in the order they were set).
    bool Contains(const QString &name, size_t expected) const
    {
        return (expected < m_entries.size() && m_entries[expected].name == name) || Contains(name);
    }
    // The value of the name, looking first where it usually is; none when
    // the group lacks it.
    std::optional<int> Find(const QString &name, size_t expected) const
    {
        if (expected < m_entries.size() && m_entries[expected].name == name)
            return m_entries[expected].value;
        const size_t at = position(name);
        return at < m_entries.size() ? std::optional<int>(m_entries[at].value) : std::nullopt;
    }
    // In the order they were first set; for walking all values without a
    // lookup per name.
    const std::vector<Entry> &GetEntries() const { return m_entries; }
    // Same names with the same values, in any order.
    bool operator==(const CPropertyGroup &other) const;
    // Room for count more values.
    void Reserve(size_t count);

private:
    // Where name is in m_entries; its size when it is not there.
    size_t position(const QString &name) const;
    size_t position(const QString &name, quint32 hash) const;

    std::vector<Entry> m_entries;
    // name -> position in m_entries; only for large groups, as a drive's
    // groups hold a few values each and a scan beats hashing them.
    QHash<QString, size_t> m_index;
};
