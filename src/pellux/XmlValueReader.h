#pragma once

#include "pellux/IItemValueReader.h"

#include <QString>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Hands IItem::LoadValues the values of one stored item, which the item
// reader has collected and checked before. Private to the serializer.
class CXmlValueReader final : public IItemValueReader
{
public:
    struct Entry
    {
        QUtf8StringView name;
        QUtf8StringView value;
    };

    // Distinct names (and repeated values) of one document and their text;
    // the keys point into the parsed document.
    using NamePool = std::unordered_map<std::string_view, QString>;

    // The name texts by position in the last items read: the items of one
    // kind name their values alike, in the same order, so a look at the
    // same position mostly saves the look-up in the pool.
    using RecentNames = std::vector<std::pair<std::string_view, QString>>;

    CXmlValueReader(const std::vector<Entry> &entries, NamePool &names, RecentNames *recent = nullptr)
        : m_entries(entries), m_names(names), m_pRecent(recent)
    {
    }

    bool Next() override
    {
        if (m_next <= m_entries.size())
            ++m_next;
        return m_next <= m_entries.size();
    }
    QUtf8StringView Name() const override { return current().name; }
    QUtf8StringView Value() const override { return current().value; }
    QString NameText() const override
    {
        const QUtf8StringView name = Name();
        // Before the first value and after the last there is no position.
        if (!m_pRecent || m_next == 0 || m_next > m_entries.size())
            return Pooled(m_names, name);
        const std::string_view key(name.data(), size_t(name.size()));
        const size_t at = m_next - 1;
        if (at >= m_pRecent->size())
            m_pRecent->resize(at + 1);
        auto &[recentKey, text] = (*m_pRecent)[at];
        if (recentKey != key || text.isNull()) {
            recentKey = key;
            text = Pooled(m_names, name);
        }
        return text;
    }
    QString ValueText() const override { return Pooled(m_names, Value()); }

    // The one text of the pool for these bytes, made on first use.
    static QString Pooled(NamePool &pool, QUtf8StringView text)
    {
        const auto [it, added] = pool.try_emplace(std::string_view(text.data(), size_t(text.size())));
        if (added)
            it->second = text.toString();
        return it->second;
    }

private:
    // Before the first Next() and after the last there is no value: empty views.
    Entry current() const { return m_next - 1 < m_entries.size() ? m_entries[m_next - 1] : Entry{}; }

    const std::vector<Entry> &m_entries;
    NamePool &m_names;
    RecentNames *m_pRecent; // not owned; null when there is none
    size_t m_next = 0;
};
