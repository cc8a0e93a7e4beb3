/*
 * Judges and repairs single names, and finds a free name among collected ones. MakeUnique sees
 * only what Add gathered before; Add may run for several parents, whose names then count together.
 */
#include "pellux/NameHelper.h"

#include "pellux/IItem.h"

#include <algorithm>

namespace {
// The first length characters, without splitting a surrogate pair.
QStringView cut(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // The last unit kept must not be the first half of a pair, so the cut moves one back.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}
} // namespace

namespace ItemNames {

Fault Check(QStringView name, QStringView invalidChars)
{
    if (name.trimmed().isEmpty())
        return Fault::Empty;
    if (name.size() > MaxLength)
        return Fault::TooLong;
    for (const QChar c : invalidChars) {
        if (name.contains(c))
            return Fault::InvalidChar;
    }
    if (std::any_of(name.begin(), name.end(), isControl))
        return Fault::ControlChar;
    return Fault::None;
}

QString Repaired(QStringView name)
{
    QString repaired = name.trimmed().toString();
    for (QChar &c : repaired) {
        if (InvalidChars.contains(c) || isControl(c))
            c = u'_';
    }
    // The cut can leave a blank at the new end, hence the second trim.
    return cut(repaired, MaxLength).trimmed().toString();
}

} // namespace ItemNames

void CNameHelper::Add(const IItem *parent)
{
    if (!parent)
        return;
    m_names.reserve(m_names.size() + parent->GetChildren().size());
    for (const IItem *child : parent->GetChildren())
        m_names.insert(child->GetName());
}

QString CNameHelper::MakeUnique(const QString &base) const
{
    if (!Exist(base))
        return base;
    // Counts from 2, as the base itself is the first. For a base of 100 characters, " (2)" takes
    // 4, so 96 of them stay.
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString candidate = cut(base, ItemNames::MaxLength - suffix.size()).toString() + suffix;
        if (!Exist(candidate))
            return candidate;
    }
}
