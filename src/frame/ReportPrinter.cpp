#include "frame/ReportPrinter.h"

#include "frame/DlgPageSetup.h"
#include "framework/Exceptions.h"
#include "framework/PromptService.h"
#include "pellux/Utils.h"
#include "project/FileIo.h"
#include "report/ReportDocument.h"
#include "resource.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

CReportPrinter::CReportPrinter()
{
    m_printer.setPageLayout(Report::DefaultPageLayout());
}

void CReportPrinter::PageSetup(QWidget *parent)
{
    if (m_printer.outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(&m_printer, parent);
        dialog.exec();
        return;
    }
    CDlgPageSetup dialog(m_printer.pageLayout(), parent);
    if (dialog.DoModal() == QDialog::Accepted)
        m_printer.setPageLayout(dialog.layout());
}

void CReportPrinter::Print(const ProjectReport &report, QWidget *parent)
{
    QPrintDialog dialog(&m_printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        Report::Paint(report, m_printer);
}

void CReportPrinter::Preview(const ProjectReport &report, QWidget *parent)
{
    QPrintPreviewDialog dialog(&m_printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *printer) { Report::Paint(report, *printer); });
    dialog.exec();
}

void CReportPrinter::ExportPdf(const ProjectReport &report)
{
    const QString path = Prompt::service().saveFileName(Utils::LoadStringW(IDS_PRINT_PDF_CAPTION), report.project,
                                                        Utils::LoadStringW(IDS_PRINT_PDF_FILTER),
                                                        QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    try {
        WritePdf(report, path);
    } catch (const CFolderSyncException &e) {
        // The file is there; only its folder's sync failed.
        Prompt::messageBox(e.GetErrorMessage(), IPromptService::Ok, IPromptService::Warning);
    } catch (const CException &e) {
        Prompt::messageBox(Utils::LoadStringW(IDS_PRINT_PDF_FAILED).arg(path, e.GetErrorMessage()), IPromptService::Ok,
                           IPromptService::Critical);
    }
}

void CReportPrinter::WritePdf(const ProjectReport &report, const QString &path) const
{
    FileIo::ReplaceAtomically(path, Report::ToPdf(report, m_printer.pageLayout()));
}
