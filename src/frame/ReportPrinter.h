#pragma once

#include "report/ProjectReport.h"

#include "host/CommissioningRecord.h"

#include <QPrinter>

class IItem;
class QWidget;

// The printer of this run and what the File menu does with it: page setup,
// print, print preview and export to PDF, all in the report's one layout.
class CReportPrinter
{
public:
    CReportPrinter();

    // The native page setup for a system printer, ours for the PDF printer.
    void PageSetup(QWidget *parent);
    void Print(const ProjectReport &report, QWidget *parent);
    void Preview(const ProjectReport &report, QWidget *parent);
    // Asks for the file through the prompt service; a failure is shown there.
    void ExportPdf(const ProjectReport &report);
    // Writes the report to the file on the printer's page as a project is
    // saved (FileIo::ReplaceAtomically, whose exceptions it throws).
    void WritePdf(const ProjectReport &report, const QString &path) const;
    // Asks for the file; its ending chooses PDF (on the printer's page), CSV or JSON.
    void ExportRecord(const IItem &project, const CommissioningRecord &record);

    QPrinter &printer() { return m_printer; }

private:
    QPrinter m_printer;
};
