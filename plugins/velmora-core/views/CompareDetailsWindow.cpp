/*
 * Lists the values in which two items differ and copies chosen ones from the right drive into the
 * left. fill() takes the differences from the left item and writes one table row for each, so a
 * row number is also an index into m_differences. A copy turns the selected rows into changes,
 * hands them to the left drive in a single call and then fills the table again. Whether copying is
 * allowed is settled once, in the constructor, and the button and the copy both go by that flag.
 */
#include "views/CompareDetailsWindow.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "model/DriveModel.h"
#include "model/PropertyGroup.h"

#include "pellux/IItem.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The drive that holds the item's values: the item itself or its parent.
CDriveData *driveOf(const IItem &item)
{
    // An item with data of its own is taken as the drive; one without, such as a group, falls back
    // to its parent. The result is null when neither has data or the data is not a CDriveData, so
    // callers test it or rely on an earlier test.
    if (IDriveData *data = item.GetDriveData())
        return dynamic_cast<CDriveData *>(data);
    return item.GetParent() ? dynamic_cast<CDriveData *>(item.GetParent()->GetDriveData()) : nullptr;
}

// The project item above the item: the one whose parent is the root.
const IItem *projectOf(const IItem &item)
{
    const IItem *at = &item;
    // Stops one level below the root: for root > project > drive > group, a start at the group
    // climbs to the drive, then to the project, whose parent has no parent. An item without a
    // parent is returned itself.
    while (at->GetParent() && at->GetParent()->GetParent())
        at = at->GetParent();
    return at;
}

// The flags leave out Qt::ItemIsEditable, so a double click cannot change the text while rows can
// still be selected. The table takes ownership of the cell in setItem().
QTableWidgetItem *fixedCell(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

// nMissing is a set of bits: 2 means the left side lacks the value, 1 the right side. With
// nMissing 2 the left cell reads "not set" and the right cell shows its value.
QString shownValue(const DriveContext &context, const QString &value, int missingBit, int nMissing)
{
    return nMissing & missingBit ? context.Text(IDS_VELMORA_VALUE_NOT_SET) : value;
}

} // namespace

// The left side is editable only if its project is the very item the main window has open,
// compared by address, and a drive stands behind it. The drive test matters later:
// CopySelectedToLeft() and its helpers use driveOf(m_left) without testing it again.
CCompareDetailsWindow::CCompareDetailsWindow(IItem &left, const IItem &right, DriveContext &context, QWidget *parent)
    : QDialog(parent),
      m_left(left),
      m_right(right),
      m_context(context),
      m_bEditable(context.pAppImpl && context.pAppImpl->GetProjectItem()
                  && context.pAppImpl->GetProjectItem() == projectOf(left) && driveOf(left)),
      m_pTable(new QTableWidget(this)),
      m_pNote(new QLabel(this)),
      m_pCopy(new QPushButton(m_context.Text(IDS_VELMORA_DETAILS_COPY), this))
{
    setWindowTitle(m_context.Text(IDS_VELMORA_DETAILS_TITLE).arg(left.GetDisplayName(), right.GetDisplayName()));
    m_pTable->setAccessibleName(windowTitle());
    m_pTable->setColumnCount(kColumnCount);
    m_pTable->setHorizontalHeaderLabels(
        {m_context.Text(IDS_VELMORA_DETAILS_GROUP), m_context.Text(IDS_VELMORA_COLUMN_CODE),
         m_context.Text(IDS_VELMORA_COLUMN_NAME), m_context.Text(IDS_VELMORA_DETAILS_LEFT),
         m_context.Text(IDS_VELMORA_DETAILS_RIGHT), m_context.Text(IDS_VELMORA_COLUMN_UNIT),
         m_context.Text(IDS_VELMORA_COLUMN_DEFAULT)});
    // selectedRows() reports a row only when all its columns are selected, so the copy depends on
    // whole-row selection.
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pCopy, QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(m_context.Text(IDS_VELMORA_DETAILS_CLOSE), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pCopy, &QPushButton::clicked, this, &CCompareDetailsWindow::CopySelectedToLeft);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CCompareDetailsWindow::updateCopyButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTable);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    // At most nine tenths of the screen, so that it fits at any scale.
    const QSize available = screen()->availableSize() * 9 / 10;
    // On an available area of 800 by 400 the limit is 720 by 360 and the window takes that; on a
    // large screen it opens at 760 by 420.
    resize(qMin(760, available.width()), qMin(420, available.height()));
    fill();
}

void CCompareDetailsWindow::fill()
{
    m_differences = m_left.GetValueDifferences(&m_right);
    m_pTable->clearContents();
    m_pTable->setRowCount(int(m_differences.size()));
    for (int row = 0; row < m_differences.size(); ++row) {
        const ValueDifference &difference = m_differences[row];
        const QString texts[kColumnCount] = {difference.groupName,
                                             difference.code,
                                             difference.name,
                                             shownValue(m_context, difference.left, 2, difference.nMissing),
                                             shownValue(m_context, difference.right, 1, difference.nMissing),
                                             difference.unit,
                                             difference.defaultValue};
        for (int column = 0; column < kColumnCount; ++column)
            m_pTable->setItem(row, column, fixedCell(texts[column]));
        // An empty cell says nothing to a screen reader.
        if (difference.unit.isEmpty())
            m_pTable->item(row, kUnit)->setData(Qt::AccessibleTextRole, m_context.Text(IDS_VELMORA_NO_UNIT));
    }
    m_pTable->resizeColumnsToContents();
    m_pNote->setText(m_context.Text(m_differences.isEmpty() ? IDS_VELMORA_DETAILS_EQUAL
                                    : m_bEditable           ? IDS_VELMORA_DETAILS_HINT
                                                            : IDS_VELMORA_DETAILS_READ_ONLY));
    // New contents can leave nothing selected, so the button is set again here and not only on a
    // selection change.
    updateCopyButton();
}

void CCompareDetailsWindow::updateCopyButton()
{
    m_pCopy->setEnabled(m_bEditable && m_pTable->selectionModel()->hasSelection());
}

int CCompareDetailsWindow::CopySelectedToLeft()
{
    // m_bEditable is tested first because it guarantees that driveOf(m_left) is not null.
    auto *drive = m_bEditable ? dynamic_cast<CDriveItem *>(driveOf(m_left)->GetOwnerItem()) : nullptr;
    if (!drive)
        return 0;
    std::vector<ValueChange> changes;
    // The changes are gathered before any is applied, since the rows point into m_differences,
    // which fill() replaces. Rows that copyOf() turns down are skipped and not counted.
    for (const QModelIndex &index : m_pTable->selectionModel()->selectedRows()) {
        if (std::optional<ValueChange> change = copyOf(m_differences[index.row()]))
            changes.push_back(*change);
    }
    const int copied = int(changes.size());
    if (copied == 0)
        return 0;
    // The text must be built before the call below, which moves the changes away.
    const QString text = copyText(*drive, changes);
    drive->ChangeValues(std::move(changes), text);
    fill();
    return copied;
}

std::optional<ValueChange> CCompareDetailsWindow::copyOf(const ValueDifference &difference) const
{
    const CDriveData *source = driveOf(m_right);
    const CPropertyGroup *values = source ? source->FindGroup(difference.group) : nullptr;
    // Contains() tells a missing value from a stored 0, which the default passed to GetInt()
    // further down could not.
    if (difference.group.isEmpty() || !values || !values->Contains(difference.code)
        || isReadOnly(difference.group, difference.code))
        return std::nullopt;
    return driveOf(m_left)->ChangeOf(difference.group, difference.code, values->GetInt(difference.code, 0));
}

// Only the drive sets a read-only value: another drive's or the defaults'
// is not copied over this one's.
bool CCompareDetailsWindow::isReadOnly(const QString &group, const QString &code) const
{
    // Without a model, group or parameter description the value counts as writable.
    const CDriveModel *model = driveOf(m_left)->GetModel();
    const ParameterGroupInfo *info = model ? model->FindGroup(group) : nullptr;
    const ParameterInfo *parameter = info ? info->FindParameter(code) : nullptr;
    return parameter && parameter->readOnly;
}

// "Copy 3 values from Pump 1 (plant) to Pump 1": the right drive with its project.
QString CCompareDetailsWindow::copyText(const IItem &drive, const std::vector<ValueChange> &changes) const
{
    // driveOf(m_right) is not null here: the text is built only when there is a change, and
    // copyOf() yields none without a right drive.
    const IItem *source = driveOf(m_right)->GetOwnerItem();
    const QString from = source ? source->GetName() : QString();
    const QString project = source && source->GetParent() ? source->GetParent()->GetName() : QString();
    // arg() with several strings replaces them in one pass, so a "%1" inside a drive's name is
    // left as it is.
    if (changes.size() == 1)
        return m_context.Text(IDS_VELMORA_STEP_COPY_VALUE).arg(changes.front().code, from, project, drive.GetName());
    return m_context.Text(IDS_VELMORA_STEP_COPY_VALUES)
        .arg(QString::number(changes.size()), from, project, drive.GetName());
}

void CCompareDetailsWindow::Show(IItem &left, const IItem &right, DriveContext &context)
{
    CCompareDetailsWindow window(left, right, context, QApplication::activeWindow());
    window.exec();
}
