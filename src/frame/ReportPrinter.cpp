/*
 * Sends a project report to paper, to a preview or to a PDF file. All ways share the one printer
 * object, so a page layout chosen in the page setup holds for later prints, previews and exports
 * until it is changed again.
 */
#include "frame/ReportPrinter.h"

#include "frame/DlgPageSetup.h"
#include "framework/PromptService.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/FileIo.h"
#include "report/RecordExport.h"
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
    // This dialog gets only a copy of the layout, so an accepted result has to be written back;
    // the native dialog above works on the printer itself.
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
    // The preview asks for a new painting whenever its page settings change. Capturing the report
    // by reference holds because exec() returns only after the dialog has closed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *printer) { Report::Paint(report, *printer); });
    dialog.exec();
}

void CReportPrinter::ExportPdf(const ProjectReport &report)
{
    const QString path = Prompt::service().saveFileName(Utils::LoadStringW(IDS_PRINT_PDF_CAPTION), report.project,
                                                        Utils::LoadStringW(IDS_PRINT_PDF_FILTER),
                                                        QStringLiteral("pdf"));
    if (!path.isEmpty())
        Report::WriteTold(path, Report::ToPdf(report, m_printer.pageLayout()));
}

void CReportPrinter::ExportRecord(const IItem &project, const CommissioningRecord &record)
{
    Report::ExportRecord(project.GetName(), record, m_printer.pageLayout(), HistoryTexts::ValuesOf(&project));
}

void CReportPrinter::WritePdf(const ProjectReport &report, const QString &path) const
{
    // The whole PDF is built in memory before the file is touched.
    FileIo::ReplaceAtomically(path, Report::ToPdf(report, m_printer.pageLayout()));
}
