#pragma once

#include "link/LineRun.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
struct DriveContext;

// While a run over a line goes on: a row per drive with its state, the
// values done and its time, an overall bar, and Cancel, which stops the
// run at once. Modal, so nothing changes the project under the run.
class CLineProgressDialog : public QDialog
{
public:
    CLineProgressDialog(const DriveContext &context, const QString &title, CLineRun &run, QWidget *parent);

    // Starts the run and shows the dialog until the run has finished.
    void Run();
    // The row's state text, as it stands.
    static QString StateText(const DriveContext &context, LineDriveState state);

    // Escape and Cancel stop the run; the dialog closes when it has stopped.
    void reject() override;

private:
    void showProgress(int drive, const LineProgress &progress);
    void showEnded(int drive);
    void updateOverall();

    const DriveContext &m_context; // not owned: the factory's
    CLineRun &m_run;               // not owned: the caller's, which outlives the dialog
    QTreeWidget *m_pRows;
    QProgressBar *m_pOverall;
    QLabel *m_pSummary;
    QPushButton *m_pCancel;
    int m_nEnded = 0;
};
