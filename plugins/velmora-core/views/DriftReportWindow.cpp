/*
 * Shows what a run over several drives found: a row for each drive with its state, and below it
 * the values that differ from the project's. The same window serves as a plain report or, before a
 * write, as a question whose answer is the dialog's result. Rows are built once from the run; the
 * filters only hide and show them. Each row carries the index of its drive, which leads back to
 * the run's results and to m_drives, so both must keep the same order. The run is held by
 * reference and must outlive the window.
 */
#include "views/DriftReportWindow.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/IDriveViews.h"
#include "items/LineWork.h"
#include "model/ParameterInfo.h"
#include "model/PropertyGroup.h"
#include "views/LineProgressDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// A drive row fills only the first two columns, with its name and its state; value rows fill all
// four.
enum Column { CodeColumn, NameColumn, ProjectColumn, DriveColumn };
// The drive's index in the run, set on drive rows and value rows alike.
constexpr int kDriveIndexRole = Qt::UserRole + 1;
} // namespace

CDriftReportWindow::CDriftReportWindow(DriveContext &context, const CLineRun &run, std::vector<CDriveItem *> drives,
                                       Purpose purpose, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_run(run),
      m_drives(std::move(drives)),
      m_pDrive(new QComboBox(this)),
      m_pOnlyDrifted(new QCheckBox(context.Text(IDS_VELMORA_DRIFT_ONLY_DRIFTED), this)),
      m_pText(new QLineEdit(this)),
      m_pTree(new QTreeWidget(this)),
      m_pDetails(new QPushButton(context.Text(IDS_VELMORA_DRIFT_DETAILS), this))
{
    setObjectName(QStringLiteral("VelmoraDriftReport"));
    const bool confirm = purpose == Purpose::ConfirmWrite;
    setWindowTitle(context.Text(confirm ? IDS_VELMORA_WRITE_ALL_TITLE : IDS_VELMORA_DRIFT_TITLE));
    m_pDrive->setObjectName(QStringLiteral("drive"));
    m_pDrive->setAccessibleName(context.Text(IDS_VELMORA_LINE_COLUMN_DRIVE));
    // -1 stands for all drives; the other entries carry the drive's index, so applyFilters() needs
    // no lookup by name.
    m_pDrive->addItem(context.Text(IDS_VELMORA_DRIFT_ALL_DRIVES), -1);
    for (size_t at = 0; at < run.GetDrives().size(); ++at)
        m_pDrive->addItem(run.GetDrives()[at].name, int(at));
    m_pOnlyDrifted->setObjectName(QStringLiteral("onlyDrifted"));
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setAccessibleName(context.Text(IDS_VELMORA_DRIFT_FILTER));
    m_pText->setPlaceholderText(context.Text(IDS_VELMORA_DRIFT_FILTER));
    m_pText->setClearButtonEnabled(true);
    m_pTree->setObjectName(QStringLiteral("drift"));
    m_pTree->setAccessibleName(windowTitle());
    m_pTree->setHeaderLabels({context.Text(IDS_VELMORA_DRIFT_DRIVE_OR_CODE), context.Text(IDS_VELMORA_COLUMN_NAME),
                              context.Text(IDS_VELMORA_DRIFT_PROJECT_VALUE),
                              context.Text(IDS_VELMORA_DRIFT_DRIVE_VALUE)});
    m_pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pDetails->setObjectName(QStringLiteral("details"));
    // Otherwise Enter in the filter field could press this button, as buttons in a dialog are
    // auto-default.
    m_pDetails->setAutoDefault(false);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_pDrive);
    filters->addWidget(m_pOnlyDrifted);
    filters->addWidget(m_pText, 1);
    auto *buttons = new QDialogButtonBox(confirm ? QDialogButtonBox::Cancel : QDialogButtonBox::Close, this);
    buttons->addButton(m_pDetails, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    // Only the question has a button that accepts; a report can end only as rejected, so its
    // closing is never taken for a go-ahead.
    if (confirm) {
        QPushButton *write = buttons->addButton(context.Text(IDS_VELMORA_WRITE_ALL_WRITE),
                                                QDialogButtonBox::AcceptRole);
        write->setObjectName(QStringLiteral("write"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        auto *question = new QLabel(context.Text(IDS_VELMORA_WRITE_ALL_QUESTION), this);
        question->setWordWrap(true);
        layout->addWidget(question);
    }
    layout->addLayout(filters);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pDetails, &QPushButton::clicked, this, &CDriftReportWindow::ShowDetails);
    connect(m_pDrive, &QComboBox::currentIndexChanged, this, &CDriftReportWindow::applyFilters);
    connect(m_pOnlyDrifted, &QCheckBox::toggled, this, &CDriftReportWindow::applyFilters);
    connect(m_pText, &QLineEdit::textChanged, this, &CDriftReportWindow::applyFilters);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CDriftReportWindow::updateButtons);
    // The rows must exist before the box is set: checking it runs applyFilters() over them. For a
    // plain report the box is already clear, so nothing is signalled, which is why updateButtons()
    // is called below in either case.
    fill();
    // Before a write the drives that hold the project's values have nothing to show.
    m_pOnlyDrifted->setChecked(confirm);
    resize(760, 520);
    updateButtons();
}

QTreeWidgetItem *CDriftReportWindow::driveRow(size_t at) const
{
    const LineDriveResult &result = m_run.GetResults()[at];
    QString state;
    // The cases go from the least known to the most: without a connection only the fault can be
    // told, and a different or unconfirmed drive is named as such before its differences are
    // counted. "No drift" is thus said only of a drive that was reached and is neither of these.
    if (!result.online) {
        state = m_context.Text(IDS_VELMORA_DRIFT_OFFLINE)
                    .arg(LineWork::FaultText(m_context, result.fault, result.exception));
    } else {
        // Model and version as the drive reported them, or an empty text when the run has none.
        const QString found = result.found ? result.found->model + u' ' + result.found->version : QString();
        if (result.state == LineDriveState::OtherDrive)
            state = m_context.Text(IDS_VELMORA_DRIFT_OTHER_DRIVE).arg(found);
        else if (result.state == LineDriveState::Unconfirmed)
            state = CLineProgressDialog::StateText(m_context, result.state);
        else if (result.differences.empty())
            state = m_context.Text(IDS_VELMORA_DRIFT_NO_DRIFT).arg(found);
        else
            state = m_context
                        .Text(result.differences.size() == 1 ? IDS_VELMORA_DRIFT_DRIFTED_ONE
                                                             : IDS_VELMORA_DRIFT_DRIFTED)
                        .arg(found)
                        .arg(result.differences.size());
    }
    auto *row = new QTreeWidgetItem({m_run.GetDrives()[at].name, state});
    row->setData(CodeColumn, kDriveIndexRole, int(at));
    for (const LineDifference &difference : result.differences) {
        const ParameterInfo &parameter = *difference.parameter;
        auto *value = new QTreeWidgetItem(row, {parameter.code, m_context.Text(parameter.name),
                                                parameter.Format(difference.projectValue),
                                                parameter.Format(difference.driveValue)});
        // Lets the details open from a value row as well as from its drive row.
        value->setData(CodeColumn, kDriveIndexRole, int(at));
    }
    return row;
}

void CDriftReportWindow::fill()
{
    // Bounded by both lists, as driveRow() reads the same index in each.
    for (size_t at = 0; at < m_run.GetResults().size() && at < m_run.GetDrives().size(); ++at)
        m_pTree->addTopLevelItem(driveRow(at));
    m_pTree->expandAll();
}

// A drive row stays while any of its values passes the text, or its own texts do.
void CDriftReportWindow::applyFilters()
{
    const int only = m_pDrive->currentData().toInt();
    const QString text = m_pText->text().trimmed();
    // True when any column contains the text, in upper or lower case. An empty text is contained
    // in every string and so matches.
    const auto matches = [&text](const QTreeWidgetItem *row) {
        for (int column = 0; column < row->columnCount(); ++column) {
            if (row->text(column).contains(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    for (int top = 0; top < m_pTree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *drive = m_pTree->topLevelItem(top);
        const int at = drive->data(CodeColumn, kDriveIndexRole).toInt();
        bool anyValue = false;
        for (int child = 0; child < drive->childCount(); ++child) {
            // A match on the drive row keeps all its values: "pump" shows everything under "Pump
            // 1", while a parameter's code leaves just the values that contain it, with their
            // drive above.
            const bool shown = text.isEmpty() || matches(drive->child(child)) || matches(drive);
            drive->child(child)->setHidden(!shown);
            anyValue = anyValue || shown;
        }
        // A different drive counts as drifted even with no differences listed, so that it is not
        // hidden as if all were well.
        const bool drifted = m_run.GetResults()[size_t(at)].state == LineDriveState::OtherDrive
                             || !m_run.GetResults()[size_t(at)].differences.empty();
        // Any one of the three filters is enough to hide the drive. With drive 2 chosen, drive 0
        // goes whatever its values; the last test also covers a drive without value rows, which
        // can pass only by its own texts.
        const bool hidden = (only >= 0 && only != at) || (m_pOnlyDrifted->isChecked() && !drifted)
                            || (!text.isEmpty() && !anyValue && !matches(drive));
        drive->setHidden(hidden);
    }
    // The current row may just have been hidden or shown again, which changes what the details
    // button can act on.
    updateButtons();
}

// The drive of the current row, be it a drive row or a value row; -1 when there is no current row
// or that row is itself hidden.
int CDriftReportWindow::selectedDrive() const
{
    const QTreeWidgetItem *row = m_pTree->currentItem();
    return row && !row->isHidden() ? row->data(CodeColumn, kDriveIndexRole).toInt() : -1;
}

void CDriftReportWindow::updateButtons()
{
    const int at = selectedDrive();
    // at >= 0 is tested first, as -1 must not be used as an index. A drive whose values were not
    // read has nothing to compare.
    m_pDetails->setEnabled(at >= 0 && m_run.GetResults()[size_t(at)].read.has_value());
}

bool CDriftReportWindow::ShowDetails()
{
    const int at = selectedDrive();
    // Tested again here because the method is public and can be called without the button; the
    // index must also fit m_drives, a list handed over separately from the run.
    if (at < 0 || size_t(at) >= m_drives.size() || !m_run.GetResults()[size_t(at)].read)
        return false;
    CDriveItem &drive = *m_drives[size_t(at)];
    // The drive as read stands beside the project's drive, for the window only.
    const std::unique_ptr<CDriveItem> asRead =
        CDriveItem::Create(m_context, m_context.Text(IDS_VELMORA_DRIFT_AS_READ).arg(drive.GetName()),
                           *drive.GetData().GetModel());
    // Both drives share one model, so each value read finds its group and code; values that were
    // not read stay as Create() left them.
    for (const LinkValue &value : *m_run.GetResults()[size_t(at)].read)
        asRead->GetData().GetPropertyGroup(value.group)->SetInt(value.parameter->code, value.value);
    // The project's drive goes on the left, the side the comparison can copy into, so values can
    // be taken over from the drive as read. asRead is destroyed on return, so the comparison has
    // to be over by then.
    m_context.pViews->ShowCompareDetails(drive, *asRead);
    return true;
}
