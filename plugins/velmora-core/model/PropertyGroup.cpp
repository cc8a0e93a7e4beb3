#include "model/PropertyGroup.h"

#include <algorithm>

namespace {
// From this size on a group is indexed, so that a file with huge groups
// still loads in linear time.
constexpr size_t kIndexFrom = 32;

// FNV-1a, inline: a name is a few characters, and Qt's seeded hash costs
// more than the whole scan of a small group. 32 bits keep an entry small.
quint32 fingerprint(QStringView name)
{
    quint32 hash = 2166136261u;
    for (const QChar c : name)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}
} // namespace

QStringList CPropertyGroup::GetNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_entries.size()));
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

int CPropertyGroup::GetInt(const QString &name, int defaultValue) const
{
    const size_t at = position(name);
    return at < m_entries.size() ? m_entries[at].value : defaultValue;
}

void CPropertyGroup::SetInt(const QString &name, int value)
{
    const quint32 hash = fingerprint(name);
    const size_t at = position(name, hash);
    if (at < m_entries.size()) {
        m_entries[at].value = value;
        return;
    }
    m_entries.push_back({name, value, hash});
    if (m_entries.size() < kIndexFrom)
        return;
    // Catches up on the entries of its small days at once, then one by one.
    for (size_t i = size_t(m_index.size()); i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].name, i);
}

void CPropertyGroup::Remove(const QString &name)
{
    const size_t at = position(name);
    if (at == m_entries.size())
        return;
    m_entries.erase(m_entries.begin() + qsizetype(at));
    m_index.clear();
    if (m_entries.size() < kIndexFrom)
        return;
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].name, i);
}

bool CPropertyGroup::operator==(const CPropertyGroup &other) const
{
    return m_entries.size() == other.m_entries.size()
           && std::all_of(m_entries.begin(), m_entries.end(), [&other](const Entry &entry) {
                  const size_t at = other.position(entry.name);
                  return at < other.m_entries.size() && other.m_entries[at].value == entry.value;
              });
}

void CPropertyGroup::Reserve(size_t count)
{
    m_entries.reserve(m_entries.size() + count);
}

size_t CPropertyGroup::position(const QString &name) const
{
    return position(name, fingerprint(name));
}

size_t CPropertyGroup::position(const QString &name, quint32 hash) const
{
    if (m_entries.size() >= kIndexFrom)
        return m_index.value(name, m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].fingerprint == hash && m_entries[i].name == name)
            return i;
    }
    return m_entries.size();
}
