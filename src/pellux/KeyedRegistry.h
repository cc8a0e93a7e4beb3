#pragma once

#include <QString>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// Values by key, each registered by an owner. The latest owner's value is the
// one in use, and when that owner removes it the one before comes back: two
// instances of a plug-in in one process (a test, the command library) must
// not take each other's registrations away.
template<typename T> class KeyedRegistry
{
public:
    const T *Find(const QString &key) const
    {
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second.back().second;
    }

    // Registering again under the same owner replaces that owner's value.
    void Add(const QString &key, const void *owner, T value)
    {
        auto &entries = m_entries[key];
        std::erase_if(entries, [owner](const Entry &entry) { return entry.first == owner; });
        entries.emplace_back(owner, std::move(value));
    }

    void Remove(const QString &key, const void *owner)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return;
        std::erase_if(it->second, [owner](const Entry &entry) { return entry.first == owner; });
        if (it->second.empty())
            m_entries.erase(it);
    }

    // Calls visit(key, value) with the value in use of every key, in key order.
    template<typename Visit> void ForEach(Visit visit) const
    {
        for (const auto &[key, entries] : m_entries)
            visit(key, entries.back().second);
    }

private:
    using Entry = std::pair<const void *, T>;
    std::map<QString, std::vector<Entry>> m_entries;
};
