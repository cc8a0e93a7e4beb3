/*
 * Previews the move of one drive to another version of its model. The combo box lists the drive's
 * other versions, and each new choice makes showPlan ask the drive for the steps and refill the
 * table and the summary. The drive is held const and nothing is changed here: Apply only closes
 * the dialog as accepted, and GetTarget still names the chosen version afterwards.
 */
#include "views/MigrationDialog.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "model/DriveModel.h"
#include "model/MigrationReport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These values number the table's columns and index kHeaders, so a new column goes before
// kColumnCount and needs its heading at the same place.
enum Column { kChange, kGroup, kCode, kName, kBefore, kAfter, kColumnCount };

// The length is fixed by kColumnCount, so a heading left out would still compile and leave a zero
// id at the end.
constexpr PluginStringId kHeaders[kColumnCount] = {IDS_VELMORA_MIGRATE_COLUMN_CHANGE, IDS_VELMORA_MIGRATE_COLUMN_GROUP,
                                                   IDS_VELMORA_MIGRATE_COLUMN_CODE,   IDS_VELMORA_MIGRATE_COLUMN_NAME,
                                                   IDS_VELMORA_MIGRATE_COLUMN_BEFORE, IDS_VELMORA_MIGRATE_COLUMN_AFTER};

constexpr QSize kPlanMinimumSize(760, 360);

void setCell(QTableWidget &table, int row, int column, const QString &text)
{
    // Table items can be edited by default; these flags leave out editing but keep rows
    // selectable. The table owns the item once it is set.
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table.setItem(row, column, cell);
}
} // namespace

CMigrationDialog::CMigrationDialog(const DriveContext &context, const CDriveItem &drive, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_drive(drive),
      m_pVersions(new QComboBox(this)),
      m_pPlan(new QTableWidget(0, kColumnCount, this)),
      m_pSummary(new QLabel(this))
{
    setObjectName(QStringLiteral("VelmoraMigration"));
    setWindowTitle(context.Text(IDS_VELMORA_MIGRATE_TITLE));
    const CDriveData &data = drive.GetData();
    m_pVersions->setObjectName(QStringLiteral("version"));
    const QStringList versions = drive.OtherVersions();
    m_pVersions->addItems(versions);
    m_pPlan->setObjectName(QStringLiteral("plan"));
    m_pSummary->setObjectName(QStringLiteral("summary"));
    QStringList headers;
    for (const PluginStringId id : kHeaders)
        headers.append(context.Text(id));
    m_pPlan->setHorizontalHeaderLabels(headers);
    m_pPlan->verticalHeader()->hide();
    m_pPlan->horizontalHeader()->setStretchLastSection(true);
    m_pPlan->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The six columns of a plan side by side, and a screenful of its rows.
    m_pPlan->setMinimumSize(kPlanMinimumSize);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(context.Text(IDS_VELMORA_MIGRATE_APPLY));
    // With no other version there is nothing to move to, so Apply stays disabled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!versions.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(context.Text(IDS_VELMORA_MIGRATE_VERSION), m_pVersions);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        context.Text(IDS_VELMORA_MIGRATE_DRIVE).arg(drive.GetName(), data.GetModelName(), data.GetVersionName())));
    layout->addLayout(form);
    layout->addWidget(m_pPlan);
    layout->addWidget(m_pSummary);
    layout->addWidget(buttons);
    // Connected after addItems, because filling an empty combo box selects its first entry and
    // would already build a plan for it.
    connect(m_pVersions, &QComboBox::currentIndexChanged, this, &CMigrationDialog::showPlan);
    // The newest other version is the likely aim.
    m_pVersions->setCurrentIndex(int(versions.size()) - 1);
    // The signal comes only when the index really changes. With a single version the index is 0
    // already and setCurrentIndex(0) stays silent, so the first plan is built by this call.
    showPlan();
}

const CDriveModel *CMigrationDialog::GetTarget() const
{
    // The shown text is the key, so the entries must stay the plain version names; a decorated
    // entry would no longer be found.
    return m_drive.FindModelVersion(m_pVersions->currentText());
}

void CMigrationDialog::showPlan()
{
    // Emptied before the checks, so that an early return leaves an empty table and not the plan of
    // the previous choice.
    m_pPlan->setRowCount(0);
    m_pSummary->clear();
    const CDriveModel *to = GetTarget();
    QList<VersionChangeStep> steps;
    if (!to || !m_drive.PlanVersionChange(to->GetVersion(), steps))
        return;
    // The maker group is moved too, but shown only in maker mode.
    if (!m_context.IsMakerMode()) {
        // Only this local list is thinned out. The report below is built from it too, so it is not
        // given the hidden steps.
        const CDriveModel *from = m_drive.GetData().GetModel();
        steps.removeIf([from, to](const VersionChangeStep &step) {
            // The new version's groups are asked first, the old one's only for a group the new
            // version lacks. A step whose group neither knows stays visible.
            const ParameterGroupInfo *group = to->FindGroup(step.group);
            if (!group && from)
                group = from->FindGroup(step.group);
            return group && group->maker;
        });
    }
    // The partition is stable, so both parts keep the plan's order: kept A, changed B, kept C,
    // changed D becomes B, D, A, C.
    std::stable_partition(steps.begin(), steps.end(),
                          [](const VersionChangeStep &step) { return step.kind != VersionChangeStep::Kept; });
    const CMigrationReport report(m_context, m_drive.GetData().GetState(), *to, steps);
    m_pPlan->setRowCount(int(steps.size()));
    for (int row = 0; row < steps.size(); ++row) {
        const VersionChangeStep &step = steps.at(row);
        setCell(*m_pPlan, row, kChange, report.KindText(step));
        setCell(*m_pPlan, row, kGroup, report.GroupText(step));
        setCell(*m_pPlan, row, kCode, step.code);
        setCell(*m_pPlan, row, kName, report.NameText(step));
        setCell(*m_pPlan, row, kBefore, step.before);
        setCell(*m_pPlan, row, kAfter, step.after);
    }
    // Done after filling, since the widths are taken from the cell texts.
    m_pPlan->resizeColumnsToContents();
    m_pSummary->setText(report.Summary());
}
