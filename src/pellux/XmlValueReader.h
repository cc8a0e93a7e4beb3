#pragma once

#include "pellux/IItemValueReader.h"

#include <QString>

#include <string_view>
#include <unordered_map>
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

    CXmlValueReader(const std::vector<Entry> &entries, NamePool &names) : m_entries(entries), m_names(names) {}

    bool Next() override
    {
        if (m_next <= m_entries.size())
            ++m_next;
        return m_next <= m_entries.size();
    }
    QUtf8StringView Name() const override { return current().name; }
    QUtf8StringView Value() const override { return current().value; }
    QString NameText() const override { return Pooled(m_names, Name()); }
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
    size_t m_next = 0;
};
