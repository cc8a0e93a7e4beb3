#pragma once

#include "report/ProjectReport.h"

#include <QByteArray>
#include <QString>

#include <functional>

class IItem;

// The text forms of a report. CSV and JSON name their fields by fixed keys
// for scripts; Markdown and HTML carry the headings of the language bundle.
namespace Report {
// One "PROJECT<TAB>DRIVE<TAB>GROUP<TAB>CODE<TAB>NAME<TAB>VALUE<TAB>UNIT" line
// per value, sorted, so that a changed value changes exactly its own line.
QString ToTextLines(const ProjectReport &report);
QString ToCsv(const ProjectReport &report);

// What the text forms above give for FromProject(projectItem, filter), handed
// to write in pieces of a drive or a few drives each, so that a large
// project's report is never held whole.
using TextWriter = std::function<void(const QString &)>;
void WriteTextLines(const IItem *projectItem, const TextWriter &write);
void WriteCsv(const IItem *projectItem, const ReportFilter &filter, const TextWriter &write);
QString ToMarkdown(const ProjectReport &report);
// A whole HTML document; printing and PDF lay out the same document.
QString ToHtml(const ProjectReport &report);
QByteArray ToJson(const ProjectReport &report);
} // namespace Report
