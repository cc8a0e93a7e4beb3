/*
 * Saves a commissioning record under a path the user picks: the file's ending selects the form,
 * RecordReport builds the content, and WriteTold replaces the file and reports problems in a
 * message box. Exceptions derived from CException end in WriteTold, so its callers get no result
 * to check.
 */
#include "report/RecordExport.h"

#include "framework/Exceptions.h"
#include "framework/PromptService.h"
#include "pellux/Utils.h"
#include "project/FileIo.h"
#include "report/RecordReport.h"
#include "report/ReportDocument.h"
#include "resource.h"

#include <QFileInfo>

namespace Report {

void WriteTold(const QString &path, const QByteArray &bytes)
{
    // The first matching handler runs, so the folder sync case has to stay ahead of the general
    // one, or a written file could be told as a failure.
    try {
        FileIo::ReplaceAtomically(path, bytes);
    } catch (const CFolderSyncException &e) {
        // The file is there; only its folder's sync failed.
        Prompt::messageBox(e.GetErrorMessage(), IPromptService::Ok, IPromptService::Warning);
    } catch (const CException &e) {
        // Both texts go into one arg call, so a path that contains "%2" is not filled in again.
        Prompt::messageBox(Utils::LoadStringW(IDS_PRINT_PDF_FAILED).arg(path, e.GetErrorMessage()), IPromptService::Ok,
                           IPromptService::Critical);
    }
}

void ExportRecord(const QString &project, const CommissioningRecord &record, const QPageLayout &layout,
                  const HistoryTexts::ValueText &shown)
{
    const QString path = Prompt::service().saveFileName(Utils::LoadStringW(IDS_RECORD_CAPTION), project,
                                                        Utils::LoadStringW(IDS_RECORD_FILTER), QStringLiteral("pdf"));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    // "Run.CSV" gives "csv"; an unknown or missing ending falls through to PDF.
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending == u"csv")
        WriteTold(path, RecordToCsv(record, project).toUtf8());
    else if (ending == u"json")
        WriteTold(path, RecordToJson(record, project));
    else
        WriteTold(path, HtmlToPdf(RecordTitle(record, project), RecordToHtml(record, project, shown), layout));
}

} // namespace Report
