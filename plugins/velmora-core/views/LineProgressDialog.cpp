/*
 * Shows a line run while it works. The constructor makes one row per drive and connects the run's
 * signals, Run starts the run from inside the dialog's event loop, and the handlers turn each
 * signal into row text. A drive is known by its index in GetDrives, which picks both its row and
 * its result. Stopping goes through the run: a cancel is only a request, and the dialog closes
 * once the run reports its end.
 */
#include "views/LineProgressDialog.h"

#include "items/DriveContext.h"
#include "items/LineWork.h"
#include "link/LinkTrafficLog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { DriveColumn, StateColumn, ValuesColumn, TimeColumn };
} // namespace

CLineProgressDialog::CLineProgressDialog(const DriveContext &context, const QString &title, CLineRun &run,
                                         QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_run(run),
      m_pRows(new QTreeWidget(this)),
      m_pOverall(new QProgressBar(this)),
      m_pSummary(new QLabel(this)),
      m_pCancel(new QPushButton(context.Text(IDS_VELMORA_LINE_CANCEL), this))
{
    setObjectName(QStringLiteral("VelmoraLineProgress"));
    setWindowTitle(title);
    m_pRows->setObjectName(QStringLiteral("drives"));
    m_pRows->setAccessibleName(title);
    m_pRows->setRootIsDecorated(false);
    m_pRows->setUniformRowHeights(true);
    m_pRows->setHeaderLabels({context.Text(IDS_VELMORA_LINE_COLUMN_DRIVE), context.Text(IDS_VELMORA_LINE_COLUMN_STATE),
                              context.Text(IDS_VELMORA_LINE_COLUMN_VALUES),
                              context.Text(IDS_VELMORA_LINE_COLUMN_TIME)});
    m_pRows->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Rows follow the order of GetDrives, and a signal's drive number is used as the row number.
    // Sorting or filtering this list would put a drive's state on another drive's row.
    for (const LineDrive &drive : run.GetDrives()) {
        auto *row = new QTreeWidgetItem(m_pRows, {drive.name, StateText(context, LineDriveState::Waiting)});
        // A plain int: a QFlags value would register its meta-type from the
        // plug-in's code, which goes away when the plug-in is unloaded.
        for (const int column : {ValuesColumn, TimeColumn})
            row->setData(column, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
    }
    m_pOverall->setObjectName(QStringLiteral("overall"));
    m_pOverall->setAccessibleName(context.Text(IDS_VELMORA_LINE_OVERALL));
    // A QProgressBar whose range is 0 to 0 shows a busy animation, so a run with no drives gets 0
    // to 1 instead.
    m_pOverall->setRange(0, std::max(int(run.GetDrives().size()), 1));
    m_pSummary->setObjectName(QStringLiteral("summary"));
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pCancel, QDialogButtonBox::RejectRole);
    connect(m_pCancel, &QPushButton::clicked, this, &CLineProgressDialog::reject);
    connect(&run, &CLineRun::DriveProgress, this, &CLineProgressDialog::showProgress);
    connect(&run, &CLineRun::DriveFinished, this, &CLineProgressDialog::showEnded);
    // Here accept means only that the run is over, with failed drives or without. Run drops the
    // dialog's result code; the outcome stays in the run's results.
    connect(&run, &CLineRun::Finished, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pRows, 1);
    layout->addWidget(m_pOverall);
    layout->addWidget(m_pSummary);
    layout->addWidget(buttons);
    resize(620, 460);
    updateOverall();
}

void CLineProgressDialog::Run()
{
    // The Link traffic pane lists the run's frames as it lists a single drive's.
    m_run.SetTrafficObserver(m_context.pTraffic);
    // The timer fires only once exec has its event loop going. If Start ran before exec and the
    // run finished within it, accept would come too early, and exec would then open a dialog that
    // no signal closes.
    QTimer::singleShot(0, this, [this] {
        m_run.Start();
        // Start can return with nothing under way; then no later signal can be counted on, so the
        // dialog is closed here.
        if (!m_run.IsRunning())
            accept();
    });
    exec();
}

// Cancel, Escape and the window's close button all end up here. During a run the base class is not
// called, so the dialog stays open until Finished arrives.
void CLineProgressDialog::reject()
{
    if (!m_run.IsRunning()) {
        QDialog::reject();
        return;
    }
    // The disabled button shows that the request was taken. Escape can still get here while the
    // run winds down, so Cancel may be called more than once.
    m_pCancel->setEnabled(false);
    m_run.Cancel();
}

QString CLineProgressDialog::StateText(const DriveContext &context, LineDriveState state)
{
    // There is no default label, so a compiler can warn when a new state has no text. Cancelled
    // leaves the switch and takes the return below it.
    switch (state) {
    case LineDriveState::Waiting:
        return context.Text(IDS_VELMORA_LINE_STATE_WAITING);
    case LineDriveState::Connecting:
        return context.Text(IDS_VELMORA_LINE_STATE_CONNECTING);
    case LineDriveState::Reading:
        return context.Text(IDS_VELMORA_LINE_STATE_READING);
    case LineDriveState::Writing:
        return context.Text(IDS_VELMORA_LINE_STATE_WRITING);
    case LineDriveState::Done:
        return context.Text(IDS_VELMORA_LINE_STATE_DONE);
    case LineDriveState::OtherDrive:
        return context.Text(IDS_VELMORA_LINE_STATE_OTHER_DRIVE);
    case LineDriveState::Unconfirmed:
        return context.Text(IDS_VELMORA_LINE_STATE_UNCONFIRMED);
    case LineDriveState::Failed:
        return context.Text(IDS_VELMORA_LINE_STATE_FAILED);
    case LineDriveState::Cancelled:
        break;
    }
    return context.Text(IDS_VELMORA_LINE_STATE_CANCELLED);
}

void CLineProgressDialog::showProgress(int drive, const LineProgress &progress)
{
    // topLevelItem gives null for a number outside the list, and such a signal is dropped.
    QTreeWidgetItem *row = m_pRows->topLevelItem(drive);
    if (!row)
        return;
    row->setText(StateColumn, StateText(m_context, progress.state));
    // 12 of 80 values show as "12 / 80"; while the total is still 0 the cell stays empty.
    row->setText(ValuesColumn,
                 progress.total > 0 ? QStringLiteral("%1 / %2").arg(progress.done).arg(progress.total) : QString());
    row->setText(TimeColumn,
                 m_context.Text(IDS_VELMORA_LINE_SECONDS).arg(double(progress.elapsedMs) / 1000.0, 0, 'f', 1));
}

void CLineProgressDialog::showEnded(int drive)
{
    QTreeWidgetItem *row = m_pRows->topLevelItem(drive);
    if (!row || drive >= int(m_run.GetResults().size()))
        return;
    // The signal carries only the drive's number, so the run must have stored the result before it
    // emits DriveFinished.
    const LineDriveResult &result = m_run.GetResults()[size_t(drive)];
    QString state = StateText(m_context, result.state);
    if (result.state == LineDriveState::Failed)
        state += QStringLiteral(": ") + LineWork::FaultText(m_context, result.fault, result.exception);
    row->setText(StateColumn, state);
    row->setText(TimeColumn,
                 m_context.Text(IDS_VELMORA_LINE_SECONDS).arg(double(result.elapsedMs) / 1000.0, 0, 'f', 1));
    // Failed and cancelled drives count as well, so the bar shows drives ended, not drives that
    // went well. The count relies on one DriveFinished per drive.
    ++m_nEnded;
    updateOverall();
}

void CLineProgressDialog::updateOverall()
{
    m_pOverall->setValue(m_nEnded);
    m_pSummary->setText(m_context.Text(IDS_VELMORA_LINE_SUMMARY).arg(m_nEnded).arg(m_run.GetDrives().size()));
}
