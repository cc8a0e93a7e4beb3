#pragma once

#include "model/CsvRows.h"
#include "model/JsonPosition.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A parameter list as a spreadsheet keeps it: CSV or TSV, one parameter a
// row, with the columns of the model file (docs/file-formats.md, "Parameter
// lists"). It becomes a model file of format 2, which the model file reader
// then checks; every fault, the reader's too, names the list's line and
// column.
class CParameterList
{
public:
    // The columns a list may have, in the template's order.
    static const QStringList &Columns();
    // A header and two example rows.
    static QByteArray Template();

    // The model file's "identity" that a text names: "registers", "none",
    // "device-id" (objects 1 and 2), "device-id:MODEL:VERSION" (the object
    // ids) or "model-code:REGISTER:CODE"; none for any other text. The
    // numbers' ranges are the model file reader's to check.
    static std::optional<QJsonObject> IdentityOf(const QString &text);

    // The model file of the list, for the model and version, with the
    // identity given (none: the identity registers); empty with a fault when
    // the list or the model it makes breaks a rule.
    QByteArray ToModelFile(const QByteArray &list, const QString &model, const QString &version,
                           const QJsonObject &identity = {});
    QString GetError() const { return m_strError; }
    JsonPosition::LineColumn GetPosition() const { return m_position; }
    // "FILE:LINE:COLUMN: fault", or "FILE: fault".
    QString Describe(const QString &file) const;

private:
    using Cell = CsvRows::Cell;
    using Row = CsvRows::Row;

    bool fail(const JsonPosition::LineColumn &at, const QString &error);
    QByteArray refuse(const JsonPosition::LineColumn &at, const QString &error);
    bool readHeader(const Row &header, QList<int> &columnOf);

    QString m_strError;
    JsonPosition::LineColumn m_position{0, 0};
};
