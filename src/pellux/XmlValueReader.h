#pragma once

#include "pellux/IItemValueReader.h"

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

    explicit CXmlValueReader(const std::vector<Entry> &entries) : m_entries(entries) {}

    bool Next() override
    {
        if (m_next <= m_entries.size())
            ++m_next;
        return m_next <= m_entries.size();
    }
    QUtf8StringView Name() const override { return current().name; }
    QUtf8StringView Value() const override { return current().value; }

private:
    // Before the first Next() and after the last there is no value: empty views.
    Entry current() const { return m_next - 1 < m_entries.size() ? m_entries[m_next - 1] : Entry{}; }

    const std::vector<Entry> &m_entries;
    size_t m_next = 0;
};
