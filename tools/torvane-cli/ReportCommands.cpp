/*
 * Implements the export and textconv commands, which print a project's values. An export turns its
 * arguments into an ExportRequest, opens the project through ProjectReader, builds a report and
 * renders it to bytes for a file or standard output. CSV to standard output skips the byte buffer
 * and is written piece by piece, as textconv's lines are. Bad arguments end in a usage error
 * before any project is opened.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "report/ProjectReport.h"
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <algorithm>
#include <optional>

namespace {

enum class Format { Csv, Markdown, Html, Pdf, Json };

std::optional<Format> formatNamed(const QString &name)
{
    static const QList<std::pair<QString, Format>> kFormats = {{QStringLiteral("csv"), Format::Csv},
                                                               {QStringLiteral("md"), Format::Markdown},
                                                               {QStringLiteral("html"), Format::Html},
                                                               {QStringLiteral("pdf"), Format::Pdf},
                                                               {QStringLiteral("json"), Format::Json}};
    // Names match exactly, case included: "CSV" finds nothing, and neither does the empty name
    // left when no format was given.
    for (const auto &[key, format] : kFormats) {
        if (key == name)
            return format;
    }
    return std::nullopt;
}

struct ExportRequest
{
    QString file;
    Format format = Format::Csv;
    ReportFilter filter;
    QString output; // empty: standard output
};

// FILE --format F [--drive NAME] [--changed] [--json] [--output OUT]
bool readRequest(QStringList args, ExportRequest &request)
{
    // The flags without a value are taken out first, wherever they stand, so that FILE is then the
    // first argument and only options with values remain. "--changed FILE --format csv" is
    // therefore accepted, while "--format csv FILE" is refused because "--format" stands where
    // FILE belongs.
    request.filter.changedOnly = args.removeAll(QStringLiteral("--changed")) > 0;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.isEmpty() || args.first().isEmpty() || args.first().startsWith(u'-'))
        return false;
    request.file = args.takeFirst();
    // --json only presets the name, so it works without --format.
    QString formatName = json ? QStringLiteral("json") : QString();
    const QList<std::pair<QString, QString *>> options = {{QStringLiteral("--format"), &formatName},
                                                          {QStringLiteral("--drive"), &request.filter.drive},
                                                          {QStringLiteral("--output"), &request.output}};
    if (!Cli::readOptions(args, options))
        return false;
    const std::optional<Format> format = formatNamed(formatName);
    // With --json, an explicit --format must agree: "--json --format json" passes, "--json
    // --format csv" is a usage error.
    if (!format || (json && *format != Format::Json))
        return false;
    request.format = *format;
    // A PDF is no text for a terminal.
    return request.format != Format::Pdf || !request.output.isEmpty();
}

QByteArray bytesOf(const ProjectReport &report, Format format)
{
    switch (format) {
    case Format::Markdown:
        return Report::ToMarkdown(report).toUtf8();
    case Format::Html:
        return Report::ToHtml(report).toUtf8();
    case Format::Json:
        return Report::ToJson(report);
    case Format::Pdf:
        return Report::ToPdf(report);
    // CSV leaves the switch for the return below it, so the function returns bytes for a value
    // outside the enum too.
    case Format::Csv:
        break;
    }
    return Report::ToCsv(report).toUtf8();
}

int runExport(const QStringList &args)
{
    ExportRequest request;
    if (!readRequest(args, request))
        return Cli::usageError(kExportCommand);
    // Declared before the project so that it is destroyed after it; the reader's plug-in made the
    // project's items.
    Cli::ProjectReader reader;
    const std::unique_ptr<CINV_Project> project = reader.open(request.file);
    // The item found is not used here. The lookup makes an unknown drive name fail with a message
    // before any output is written; an empty name finds the project item and so passes.
    if (!project || !Cli::ProjectReader::find(*project, request.filter.drive, request.file))
        return Cli::kFailure;
    // To standard output, CSV goes a drive at a time, so a large project's rows are never held whole.
    if (request.format == Format::Csv && request.output.isEmpty()) {
        Report::WriteCsv(project->GetProjectItem(), request.filter, [](const QString &text) { Cli::out() << text; });
        return Cli::kSuccess;
    }
    const QByteArray bytes = bytesOf(Report::FromProject(project->GetProjectItem(), request.filter), request.format);
    if (!request.output.isEmpty())
        return Cli::writeOutput(request.output, bytes, request.file);
    // Only text formats get this far, since readRequest refuses a PDF without an output file;
    // decoding the bytes as UTF-8 would ruin a PDF.
    Cli::out() << QString::fromUtf8(bytes);
    return Cli::kSuccess;
}

int runTextconv(const QStringList &args)
{
    if (args.size() != 1 || args.first().isEmpty())
        return Cli::usageError(kTextconvCommand);
    Cli::ProjectReader reader;
    const std::unique_ptr<CINV_Project> project = reader.open(args.first());
    if (!project)
        return Cli::kFailure;
    // Each piece of text goes straight to standard output through the callback, with no report
    // held in between.
    Report::WriteTextLines(project->GetProjectItem(), [](const QString &text) { Cli::out() << text; });
    return Cli::kSuccess;
}

} // namespace

const CliCommand kExportCommand = {
    "export", "FILE --format csv|md|html|pdf|json [--drive NAME] [--changed] [--json] [--output OUT]",
    "Lists every drive's values with unit, default, range and a changed mark (--changed: only those that differ "
    "from the defaults); to OUT or standard output, a PDF only to OUT. --json is --format json.",
    runExport};
const CliCommand kTextconvCommand = {
    "textconv", "FILE",
    "Prints a project as sorted \"PROJECT<TAB>DRIVE<TAB>GROUP<TAB>CODE<TAB>NAME<TAB>VALUE<TAB>UNIT\" lines, one per "
    "value, for git diff.",
    runTextconv};
