#pragma once

#include "pellux/PelluxExport.h"

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>

#include <charconv>

// Hands an item its stored values while a tree is loaded (IItem::LoadValues),
// one at a time, in the order they were written. The views point into the
// parsed document: they stay valid only during the LoadValues call, so copy
// what must be kept (ToText, or the item's own parsing of Value()).
//
//     while (reader.Next()) {
//         qint64 v = 0;
//         if (reader.NameIs(u"P0-01") && !reader.ToInt(v))
//             return 0;
//     }
class PELLUX_EXPORT IItemValueReader
{
public:
    virtual ~IItemValueReader() = default;

    // Moves to the next value; false after the last one (and at once when
    // the item has no values). Call it before the first Name()/Value().
    virtual bool Next() = 0;
    virtual QUtf8StringView Name() const = 0;
    virtual QUtf8StringView Value() const = 0;

    bool NameIs(QAnyStringView name) const { return QAnyStringView::equal(Name(), name); }
    // The name as text to keep. Readers may hand out one shared copy per
    // distinct name, as the same names come back in item after item.
    virtual QString NameText() const { return Name().toString(); }
    QString ToText() const { return Value().toString(); }
    // The value as text to keep, shared like NameText: for values that come
    // back in item after item, such as the names of groups.
    virtual QString ValueText() const { return ToText(); }
    // Strict decimal: optional '-', digits only, no blanks, in range.
    bool ToInt(qint64 &value) const
    {
        const QUtf8StringView text = Value();
        const char *first = text.data();
        const char *last = first + text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last && first != last;
    }
};
