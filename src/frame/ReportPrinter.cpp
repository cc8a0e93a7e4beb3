/*
 * Keeps one QPrinter whose page layout carries over between page setup, printing, preview and PDF
 * export. Print and preview paint the report onto a printer, while the PDF path takes only the
 * page layout from it and gets finished bytes from ToPdf.
 */
#include "frame/ReportPrinter.h"

#include "frame/DlgPageSetup.h"
#include "framework/PromptService.h"
#include "pellux/Utils.h"
#include "report/ReportDocument.h"
#include "resource.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSaveFile>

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
    // The dialog emits this again when its page settings change, so the report is drawn anew each
    // time. The reference capture holds because exec() blocks until the dialog closes, while the
    // caller's report still exists.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *printer) { Report::Paint(report, *printer); });
    dialog.exec();
}

void CReportPrinter::ExportPdf(const ProjectReport &report)
{
    const QString path = Prompt::service().saveFileName(Utils::LoadStringW(IDS_PRINT_PDF_CAPTION), report.project,
                                                        Utils::LoadStringW(IDS_PRINT_PDF_FILTER),
                                                        QStringLiteral("pdf"));
    QString error;
    // An empty path ends the export without a message.
    if (!path.isEmpty() && !WritePdf(report, path, error))
        Prompt::messageBox(Utils::LoadStringW(IDS_PRINT_PDF_FAILED).arg(path, error), IPromptService::Ok,
                           IPromptService::Critical);
}

bool CReportPrinter::WritePdf(const ProjectReport &report, const QString &path, QString &error) const
{
    // The old file stays until the new one is complete.
    QSaveFile file(path);
    const QByteArray pdf = Report::ToPdf(report, m_printer.pageLayout());
    // A short write counts as failure too. Without a commit, QSaveFile discards what was written
    // when it goes out of scope, and the target keeps its old content.
    if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit())
        return true;
    error = file.errorString();
    return false;
}
