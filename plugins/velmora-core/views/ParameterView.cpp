/*
 * Shows one parameter group as a table and carries accepted edits to the drive. fill() builds the
 * rows from the group's info, and row n stands for parameters.at(n), which is how parameterAt()
 * and onCellChanged() get from a cell back to its parameter. An edit runs from itemChanged through
 * Parse, InRange and OnScale to applyEdit(), and the cell is then rewritten from the stored value
 * whatever the outcome. Cell writes made by the code block the table's signals, so that they are
 * not taken for edits. The zoom and the filter's state go into the shared DriveContext, from which
 * the next view starts.
 */
#include "views/ParameterView.h"

#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/ParameterGroupItem.h"
#include "model/ParameterInfo.h"
#include "model/PropertyGroup.h"
#include "model/ValueComparison.h"
#include "views/ChoiceDelegate.h"
#include "views/ProblemColour.h"

#include "host/IUIProvider.h"
#include "host/ShellMessageEvent.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The status bar's zoom slider spans the same range.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 200;
// On a value cell: whether it differs from the default.
constexpr int kChangedRole = Qt::UserRole;

// Leaves out Qt::ItemIsEditable, so the cell can be selected and become current but opens no
// editor. The caller passes it to setItem(), which makes the table its owner.
QTableWidgetItem *fixedCell(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}
} // namespace

// Members are initialised in the order the header declares them. makeChangedOnlyBox() reads
// m_context, so the context must stay declared before m_pChangedOnly; the table and the labels do
// not exist yet while the box is made.
CParameterView::CParameterView(CParameterGroupItem &group, DriveContext &context, QWidget *parent)
    : QWidget(parent),
      m_pGroup(&group),
      m_context(context),
      m_pChangedOnly(makeChangedOnlyBox()),
      m_pTable(new QTableWidget(this)),
      m_pNoneChanged(new QLabel(m_context.Text(IDS_VELMORA_NONE_CHANGED), this)),
      m_pMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("VelmoraParameterView"));
    // A group without a drive still gets a title, with an empty drive name in it.
    const CDriveData *drive = group.GetDrive();
    setWindowTitle(m_context.Text(IDS_VELMORA_VIEW_TITLE)
                       .arg(drive ? drive->GetOwnerItem()->GetName() : QString(), group.GetLabel()));
    m_pTable->setObjectName(QStringLiteral("parameters"));
    m_pTable->setAccessibleName(windowTitle());
    m_pMessage->setObjectName(QStringLiteral("message"));
    m_pMessage->setWordWrap(true);
    m_pNoneChanged->setObjectName(QStringLiteral("noneChanged"));
    m_pNoneChanged->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pChangedOnly);
    layout->addWidget(m_pTable);
    layout->addWidget(m_pNoneChanged);
    layout->addWidget(m_pMessage);
    // Taken once, before the first SetZoom(), so that a zoom is reckoned from 100 % and not from
    // an already scaled font: 150 % followed by 80 % gives 80 %, not 120 %.
    m_baseFont = m_pTable->font();
    m_nBaseRowHeight = m_pTable->verticalHeader()->defaultSectionSize();
    // The delegate gets a lookup instead of a parameter, so what it is told follows the group's
    // current info and turns null after Detach().
    m_pTable->setItemDelegateForColumn(kValue, new CChoiceDelegate(
                                                   m_context, [this](int row) { return parameterAt(row); }, m_pTable));
    m_pTable->installEventFilter(this);
    fill();
    // Connected after the first fill, so building the rows cannot reach onCellChanged(). SetZoom()
    // comes last because it needs the base font and row height and fits the columns to filled
    // cells.
    connect(m_pTable, &QTableWidget::itemChanged, this, &CParameterView::onCellChanged);
    SetZoom(m_context.lastZoom);
}

// The shell's zoom comes as an event whose wParam is the percentage. The cast rests on the type
// number alone, so an event of type kZoom has to be a CShellMessageEvent.
bool CParameterView::event(QEvent *event)
{
    if (int(event->type()) == ShellMessage::kZoom) {
        SetZoom(int(static_cast<CShellMessageEvent *>(event)->wParam()));
        return true;
    }
    return QWidget::event(event);
}

bool CParameterView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter edits the current value as F2 does; the table would only report it.
    if (watched == m_pTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QTableWidgetItem *cell = m_pTable->currentItem();
        // A read-only value lacks the editable flag, and a cell that already carries a widget is
        // left alone; in both cases the key goes on to the table as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cell && cell->column() == kValue
            && (cell->flags() & Qt::ItemIsEditable) && !m_pTable->indexWidget(m_pTable->currentIndex())) {
            m_pTable->editItem(cell);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The pointer leads into the group's own list, so use it at once and do not keep it across a
// change of the group's info.
const ParameterInfo *CParameterView::parameterAt(int row) const
{
    const ParameterGroupInfo *info = m_pGroup ? m_pGroup->GetInfo() : nullptr;
    return info && row >= 0 && row < info->parameters.size() ? &info->parameters.at(row) : nullptr;
}

void CParameterView::SetZoom(int percent)
{
    // The clamped number is also what the next view starts with: 250 is kept as 200, and 5 as 10.
    m_nZoom = std::clamp(percent, kMinZoom, kMaxZoom);
    m_context.lastZoom = m_nZoom;
    QFont font = m_baseFont;
    font.setPointSizeF(m_baseFont.pointSizeF() * m_nZoom / 100.0);
    m_pTable->setFont(font);
    m_pTable->horizontalHeader()->setFont(font);
    // The header's own minimum height would stop the rows from shrinking at small zooms, so it is
    // lowered first. The division drops the fraction: a base of 25 at 150 % gives 37, and a base
    // of 9 at 10 % gives 0, which qMax raises to 1.
    m_pTable->verticalHeader()->setMinimumSectionSize(1);
    m_pTable->verticalHeader()->setDefaultSectionSize(qMax(1, m_nBaseRowHeight * m_nZoom / 100));
    fitColumns();
}

void CParameterView::fitColumns()
{
    m_pTable->resizeColumnsToContents();
    // Fitting the last column to its contents ends its stretch until the next
    // resize of the view; a shown view would keep a gap after it.
    QHeaderView *header = m_pTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setStretchLastSection(true);
    keepValueInView();
}

void CParameterView::keepValueInView()
{
    // Until fill() has set the columns there is no header item of the name column to measure.
    if (m_pTable->columnCount() != kColumnCount)
        return;
    // Back to the full width first: a column cut in a narrow view would otherwise stay cut after
    // the view grows.
    m_pTable->resizeColumnToContents(kName);
    // With a viewport of 500, a code column of 80 and a value column of 100, room is 320, and a
    // name column of 400 is cut to that.
    const int room = m_pTable->viewport()->width() - m_pTable->columnWidth(kCode) - m_pTable->columnWidth(kValue);
    const QHeaderView *header = m_pTable->horizontalHeader();
    // The name column does not go below its own title plus a minimum section. With a viewport of
    // 200 and the same columns room is only 20, and this floor is used instead.
    const int floor = header->fontMetrics().horizontalAdvance(m_pTable->horizontalHeaderItem(kName)->text())
                      + header->minimumSectionSize();
    if (m_pTable->columnWidth(kName) > room)
        m_pTable->setColumnWidth(kName, std::max(room, floor));
}

void CParameterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepValueInView();
}

// Blocking the signals keeps an edit that is committed while the window goes away from reaching
// onCellChanged(). Zoom and filter still work afterwards, as they need only the table; fill(),
// currentValue() and markChange() use m_pGroup unchecked and must not be called any more.
void CParameterView::Detach()
{
    m_pGroup = nullptr;
    m_pTable->blockSignals(true);
}

void CParameterView::Refresh()
{
    if (!m_pGroup)
        return;
    const ParameterGroupInfo *info = m_pGroup->GetInfo();
    // An equal row count is taken to mean the same parameters in the same order, since only the
    // value cells are rewritten below. Another count, or no info at all, goes through fill().
    if (!info || m_pTable->rowCount() != info->parameters.size()) {
        fill();
        return;
    }
    // Only the values change: the rows, the selection, the scroll position and
    // the stretched last column stay as the user left them.
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        showValue(m_pTable->item(row, kValue), info->parameters.at(row));
    // After the values, because showValue() sets the changed mark that the filter reads: a value
    // now equal to its default may have to disappear.
    applyFilter();
    m_pTable->resizeColumnToContents(kValue);
}

bool CParameterView::SelectParameter(const QString &code)
{
    // The search covers the whole table, so a name or unit that reads like the code is found too;
    // the column test in the loop drops those.
    const QList<QTableWidgetItem *> found = m_pTable->findItems(code, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    for (const QTableWidgetItem *cell : found) {
        if (cell->column() != kCode)
            continue;
        // The row asked for must show, even where only changed values do.
        if (m_pTable->isRowHidden(cell->row()))
            m_pChangedOnly->setChecked(false);
        // The whole row shows as selected; the value stays the cell that F2 edits.
        m_pTable->selectRow(cell->row());
        m_pTable->selectionModel()->setCurrentIndex(m_pTable->model()->index(cell->row(), kValue),
                                                    QItemSelectionModel::NoUpdate);
        m_pTable->scrollToItem(cell);
        m_pTable->setFocus();
        return true;
    }
    return false;
}

// Needs m_pGroup to be set: the constructor has just set it, and Refresh() checks it. The columns
// are made before the info is looked at, so a group without info still shows its headings, with
// the problem told below the table.
void CParameterView::fill()
{
    m_pTable->setColumnCount(kColumnCount);
    m_pTable->setHorizontalHeaderLabels(
        {m_context.Text(IDS_VELMORA_COLUMN_CODE), m_context.Text(IDS_VELMORA_COLUMN_NAME),
         m_context.Text(IDS_VELMORA_COLUMN_VALUE), m_context.Text(IDS_VELMORA_COLUMN_UNIT),
         m_context.Text(IDS_VELMORA_COLUMN_DEFAULT), m_context.Text(IDS_VELMORA_COLUMN_RANGE)});
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    const ParameterGroupInfo *info = m_pGroup->GetInfo();
    if (!info) {
        const CDriveData *drive = m_pGroup->GetDrive();
        showProblem(m_context.Text(IDS_VELMORA_MODEL_MISSING)
                        .arg(drive ? drive->GetModelName() : QString(), drive ? drive->GetVersionName() : QString()));
        return;
    }
    // setItem() makes the table emit itemChanged, which on a later refill would run
    // onCellChanged() on half-built rows.
    const QSignalBlocker blocker(m_pTable);
    m_pTable->setRowCount(int(info->parameters.size()));
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        addRow(row, info->parameters.at(row));
    applyFilter();
    fitColumns();
}

void CParameterView::addRow(int row, const ParameterInfo &parameter)
{
    m_pTable->setItem(row, kCode, fixedCell(parameter.code));
    QTableWidgetItem *name = fixedCell(m_context.Text(parameter.name));
    name->setToolTip(name->text()); // the whole name where the column cuts it
    m_pTable->setItem(row, kName, name);
    // Only the drive sets a read-only value: it shows greyed and is not edited.
    auto *value = parameter.readOnly ? fixedCell(QString()) : new QTableWidgetItem;
    // As a plain number: a QFlags value would register its type with Qt from
    // this library's code, which Qt keeps pointing at once the plug-in is unloaded.
    value->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
    if (parameter.readOnly) {
        value->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        value->setData(Qt::AccessibleDescriptionRole, m_context.Text(IDS_VELMORA_READ_ONLY));
    }
    m_pTable->setItem(row, kValue, value);
    showValue(value, parameter);
    QTableWidgetItem *unit = fixedCell(parameter.unit);
    // An empty cell says nothing to a screen reader.
    if (parameter.unit.isEmpty())
        unit->setData(Qt::AccessibleTextRole, m_context.Text(IDS_VELMORA_NO_UNIT));
    m_pTable->setItem(row, kUnit, unit);
    m_pTable->setItem(row, kDefault, fixedCell(parameter.ShownText(parameter.defaultValue, m_context)));
    m_pTable->setItem(row, kRange,
                      fixedCell(m_context.Text(IDS_VELMORA_RANGE)
                                    .arg(parameter.Format(parameter.minimum), parameter.Format(parameter.maximum))));
}

// A group without stored values shows its defaults. GetInt() is handed the same default to go with
// the code.
int CParameterView::currentValue(const ParameterInfo &parameter) const
{
    const CPropertyGroup *values = m_pGroup->GetValues();
    return values ? values->GetInt(parameter.code, parameter.defaultValue) : parameter.defaultValue;
}

void CParameterView::showValue(QTableWidgetItem *cell, const ParameterInfo &parameter)
{
    // The blocker puts back the state it found instead of simply unblocking, so calls from within
    // fill() or after Detach() leave the table silent.
    const QSignalBlocker blocker(m_pTable);
    const int value = currentValue(parameter);
    cell->setText(parameter.ShownText(value, m_context));
    // The text is formatted for reading; the number itself goes beside it under the delegate's
    // role.
    cell->setData(CChoiceDelegate::kStoredRole, value);
    markChange(cell, parameter);
}

QCheckBox *CParameterView::makeChangedOnlyBox()
{
    auto *box = new QCheckBox(m_context.Text(IDS_VELMORA_CHANGED_ONLY), this);
    box->setObjectName(QStringLiteral("changedOnly"));
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    box->setToolTip(m_context.Text(IDS_VELMORA_CHANGED_ONLY_TIP).arg(key.toString(QKeySequence::NativeText)));
    // Set before toggled is connected: the handler runs applyFilter(), and the table it walks has
    // not been made yet.
    box->setChecked(m_context.changedOnly);
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
        m_context.changedOnly = on;
        applyFilter();
    });
    // Acts while the focus is inside this view, so several open views do not compete for the key.
    // It toggles the box, so key and mouse take the same path.
    new QShortcut(key, this, box, &QCheckBox::toggle, Qt::WidgetWithChildrenShortcut);
    return box;
}

// Changes several roles of the cell, each of which can raise itemChanged, so the caller has to
// block the table's signals as showValue() does.
void CParameterView::markChange(QTableWidgetItem *cell, const ParameterInfo &parameter)
{
    const bool changed = ValueComparison::DiffersFromDefault(m_pGroup->GetValues(), parameter);
    cell->setData(kChangedRole, changed);
    QFont bold; // only the weight: size and family follow the table's zoomed font
    bold.setBold(true);
    cell->setData(Qt::FontRole, changed ? QVariant(bold) : QVariant());
    // The trim removes the blank left by an empty unit: "50 " becomes "50".
    const QString defaultText =
        QString(parameter.ShownText(parameter.defaultValue, m_context) + u' ' + parameter.unit).trimmed();
    QStringList tips;
    if (parameter.readOnly)
        tips.append(m_context.Text(IDS_VELMORA_READ_ONLY_TIP));
    if (changed)
        tips.append(m_context.Text(IDS_VELMORA_DEFAULT_TIP).arg(defaultText));
    // A value read from a drive may lie outside the model's range or its
    // choices: it is kept, and marked so that it is seen before anyone
    // writes it back.
    const int value = currentValue(parameter);
    const bool outOfRange = !parameter.InRange(value);
    if (outOfRange)
        tips.append(m_context.Text(IDS_VELMORA_OUT_OF_RANGE_TIP)
                        .arg(parameter.Format(parameter.minimum), parameter.Format(parameter.maximum)));
    // Independent of the range test: with choices 0 and 1 and a range of 0 to 10, a stored 7 is in
    // range and is still marked. Where both tests fail, the tooltip gets a line for each under one
    // icon.
    const bool notAChoice = !parameter.choices.isEmpty() && !parameter.ChoiceText(value);
    if (notAChoice)
        tips.append(m_context.Text(IDS_VELMORA_NOT_A_CHOICE_TIP).arg(parameter.Format(value)));
    cell->setData(Qt::DecorationRole, outOfRange || notAChoice
                                          ? QVariant(style()->standardIcon(QStyle::SP_MessageBoxWarning))
                                          : QVariant());
    cell->setToolTip(tips.join(u'\n'));
}

void CParameterView::showProblem(const QString &text)
{
    // Taken from the theme in use when the problem shows.
    QPalette colours = m_pMessage->palette();
    colours.setColor(QPalette::WindowText, ProblemColour(palette()));
    m_pMessage->setPalette(colours);
    m_pMessage->setText(text);
}

void CParameterView::applyFilter()
{
    const bool changedOnly = m_pChangedOnly->isChecked();
    bool anyShown = false;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        // Every row must already have its value cell, with the changed mark set by markChange().
        const bool shown = !changedOnly || m_pTable->item(row, kValue)->data(kChangedRole).toBool();
        m_pTable->setRowHidden(row, !shown);
        anyShown = anyShown || shown;
    }
    // A table without rows also counts as showing none, so the note appears there while the filter
    // is on.
    m_pNoneChanged->setVisible(changedOnly && !anyShown);
    setProperty(ViewProperty::kChangedOnly, changedOnly); // what a print of the view takes
}

void CParameterView::onCellChanged(QTableWidgetItem *cell)
{
    const ParameterGroupInfo *info = m_pGroup ? m_pGroup->GetInfo() : nullptr;
    if (!info || cell->column() != kValue || cell->row() >= info->parameters.size())
        return;
    const ParameterInfo &parameter = info->parameters.at(cell->row());
    const QString typed = cell->text();
    const QString current = parameter.ShownText(currentValue(parameter), m_context);
    // Wider than the int that applyEdit() takes; the number is narrowed only once InRange() has
    // accepted it.
    qint64 value = 0;
    // The first check that fails picks the message: not a number, then out of range, then off the
    // scale.
    if (!parameter.Parse(typed, value)) {
        showProblem(notANumberText(parameter, typed, current));
    } else if (!parameter.InRange(value)) {
        showProblem(m_context.Text(IDS_VELMORA_OUT_OF_RANGE)
                        .arg(parameter.code, typed, parameter.Format(parameter.minimum),
                             parameter.Format(parameter.maximum), current));
    } else if (!parameter.OnScale(value)) {
        showProblem(m_context.Text(IDS_VELMORA_OFF_SCALE)
                        .arg(parameter.code, typed, parameter.Format(parameter.scale), current));
    } else if (value != currentValue(parameter) && m_pGroup->GetDrive()) {
        // Reached for a new value on a group that has a drive. Typing the current value again
        // falls to the last branch, which clears an old message and makes no history step.
        m_pMessage->clear();
        applyEdit(parameter, int(value));
    } else {
        m_pMessage->clear();
    }
    // Done after refusals too: a refused entry goes back to the stored value, and an accepted one
    // gets its formatted text.
    showValue(cell, parameter);
    applyFilter();
    // A longer value must not end in an ellipsis.
    m_pTable->resizeColumnToContents(kValue);
}

// The caller has checked that the group has a drive, so the drive item is used without a test.
// When ChangeOf() yields no change, no step is made, and the caller puts the stored value back
// into the cell.
void CParameterView::applyEdit(const ParameterInfo &parameter, int value)
{
    CDriveItem *drive = m_pGroup->GetDriveItem();
    const std::optional<ValueChange> change = drive->GetData().ChangeOf(m_pGroup->GetName(), parameter.code, value);
    if (!change)
        return;
    const QString text = m_context.Text(IDS_VELMORA_STEP_CHANGE_VALUE)
                             .arg(parameter.code, drive->GetName(), parameter.ShownText(value, m_context));
    drive->ChangeValues({*change}, text, m_pGroup);
}

// A parameter with decimals is told how many it has: with 2 decimals the third argument is "2".
// One without gets the whole-number text, which needs no such figure.
QString CParameterView::notANumberText(const ParameterInfo &parameter, const QString &typed,
                                       const QString &current) const
{
    if (parameter.decimals == 0)
        return m_context.Text(IDS_VELMORA_NOT_A_WHOLE_NUMBER).arg(parameter.code, typed, current);
    return m_context.Text(IDS_VELMORA_NOT_A_NUMBER)
        .arg(parameter.code, typed, QString::number(parameter.decimals), current);
}
