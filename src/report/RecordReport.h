#pragma once

#include "host/CommissioningRecord.h"
#include "project/HistoryTexts.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A commissioning record of the project's history in the report forms: a
// table a drive, a row a value. CSV and JSON name their fields and words
// by fixed keys for scripts; the title and HTML (and so the PDF, through
// Report::HtmlToPdf) carry the texts of the language bundle.
namespace Report {
QString RecordTitle(const CommissioningRecord &record, const QString &project);
// One line a value: record, time, user, computer, drive, connection, model,
// version, outcome, drive detail, key, before, after, result, detail; a
// drive without values has one line with the value's fields empty.
QString RecordToCsv(const CommissioningRecord &record, const QString &project);
QByteArray RecordToJson(const CommissioningRecord &record, const QString &project);
// The record's object of that document, without the project.
QJsonObject RecordJson(const CommissioningRecord &record);
// The values as shown says (the drives' views), as stored where it cannot tell.
QString RecordToHtml(const CommissioningRecord &record, const QString &project, const HistoryTexts::ValueText &shown);
// The fixed words of the CSV and JSON forms.
QString KindWord(CommissioningRecord::Kind kind);
QString OutcomeWord(CommissioningDrive::Outcome outcome);
QString ResultWord(CommissioningValue::Result result);
} // namespace Report
