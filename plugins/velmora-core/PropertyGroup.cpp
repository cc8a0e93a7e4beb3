/*
 * Stores integers by name; setting a name again replaces its value but keeps its place.
 */
#include "PropertyGroup.h"

int CPropertyGroup::GetInt(const QString &name, int defaultValue) const
{
    return m_values.value(name, defaultValue);
}

void CPropertyGroup::SetInt(const QString &name, int value)
{
    if (!m_values.contains(name))
        m_names.append(name);
    m_values.insert(name, value);
}
