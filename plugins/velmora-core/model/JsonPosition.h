#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

// Where something stands in a JSON text, for faults that name a line and a
// column. QJsonDocument keeps no positions, so the text is scanned again.
namespace JsonPosition {
struct LineColumn
{
    int line = 1;   // from 1
    int column = 1; // from 1, in characters
};

LineColumn At(const QByteArray &bytes, qsizetype offset);
// The offset of the value that path leads to (object keys as QString, array
// indices as int) in a well-formed JSON text; the deepest found step's when
// the path goes further than the text.
qsizetype Find(const QByteArray &bytes, const QList<QVariant> &path);
} // namespace JsonPosition
