/*
 * Shows report rows as a three-level tree drawn like a flat list: category headers at the top,
 * object rows below them, and one preview line below each row. AddRow fills it: it finds or makes
 * the header through groupFor, appends the cells and stores a key on the row's first cell. That
 * key sets object rows apart, so the selection and double clicks pass through objectRowOf, which
 * turns a hit on a preview line into the row above it. The destructor writes the header's state to
 * the settings.
 */
#include "pack/ReportGridCtrl.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardItemModel>

namespace {
// Set on the first cell of an object row alone; a header or preview line has no value for it,
// which is how objectRowOf tells them apart.
constexpr int kKeyRole = Qt::UserRole + 1;
const QColor kPreviewColour(58, 129, 221);

struct ColumnSpec
{
    unsigned title;
    int width;
    bool visible;
};

// Indexed by the Column enum, so the entries must keep its order.
constexpr ColumnSpec kColumns[CReportGridCtrl::ColumnCount] = {
    {IDS_REPORT_COLUMN_MARKER, 20, true},
    {IDS_REPORT_COLUMN_OBJECT, 150, true},
    {IDS_REPORT_COLUMN_CATEGORY, 150, false},
    {IDS_REPORT_COLUMN_HANDLER, 150, false},
};

QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

QStandardItem *readOnlyItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}
} // namespace

CReportGridCtrl::CReportGridCtrl(QWidget *parent) : QTreeView(parent), m_pModel(new QStandardItemModel(this))
{
    setModel(m_pModel);
    setObjectName(QStringLiteral("ReportGrid"));
    setUpColumns();
    setRootIsDecorated(false);
    setIndentation(0);
    // Only a header folds; a row keeps its preview line.
    setExpandsOnDoubleClick(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::StyledPanel);
}

CReportGridCtrl::~CReportGridCtrl()
{
    // This body runs before the base classes delete the child widgets, so the header still exists
    // here.
    QSettings().setValue(StateKey(), header()->saveState());
}

QString CReportGridCtrl::StateKey()
{
    return QStringLiteral("ReportGrid-0/Header");
}

void CReportGridCtrl::setUpColumns()
{
    // The count comes first because the model refuses header data for a section it does not have.
    m_pModel->setColumnCount(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        const QString title = Utils::LoadStringW(kColumns[column].title);
        // The marker column shows an icon in place of its title, so the tool tip is where its name
        // can be read.
        m_pModel->setHeaderData(column, Qt::Horizontal, title, Qt::ToolTipRole);
        if (column == MarkerColumn)
            m_pModel->setHeaderData(column, Qt::Horizontal, icon(QStringLiteral("report-marker")), Qt::DecorationRole);
        else
            m_pModel->setHeaderData(column, Qt::Horizontal, title);
        m_pModel->setHeaderData(column, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    // The marker column is narrower than a header usually allows.
    header()->setMinimumSectionSize(kColumns[MarkerColumn].width);
    for (int column = 0; column < ColumnCount; ++column) {
        setColumnWidth(column, kColumns[column].width);
        setColumnHidden(column, !kColumns[column].visible);
    }
    // The last visible section takes the spare width: with category and handler hidden, the object
    // column grows beyond its 150 pixels.
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
}

// Looks for the header by exact text and appends a new one when none matches, so groups stand in
// the order in which their categories first came. Texts that differ in case alone make two groups.
QStandardItem *CReportGridCtrl::groupFor(const QString &category)
{
    QStandardItem *root = m_pModel->invisibleRootItem();
    for (int row = 0; row < root->rowCount(); ++row) {
        if (root->child(row)->text() == category)
            return root->child(row);
    }
    QStandardItem *group = readOnlyItem(category);
    group->setIcon(icon(QStringLiteral("report-group")));
    QFont bold = font();
    bold.setBold(true);
    group->setFont(bold);
    group->setSelectable(false);
    // The cells beside the spanned header read as its category too.
    QList<QStandardItem *> cells{group};
    for (int column = 1; column < ColumnCount; ++column) {
        cells.append(readOnlyItem(QString()));
        cells.last()->setData(category, Qt::AccessibleTextRole);
        cells.last()->setSelectable(false);
    }
    root->appendRow(cells);
    // Span and expansion need the header's place in the model, hence both follow appendRow; the
    // new header is the last row, rowCount() - 1.
    setFirstColumnSpanned(root->rowCount() - 1, QModelIndex(), true);
    expand(group->index());
    return group;
}

void CReportGridCtrl::AddRow(const QStringList &values, const QString &description)
{
    QList<QStandardItem *> cells;
    // A list that is too short gives empty cells, as value() returns an empty string past the end.
    for (int column = 0; column < ColumnCount; ++column)
        cells.append(readOnlyItem(values.value(column)));
    cells.first()->setIcon(icon(QStringLiteral("report-row")));
    // The marker, where the focus sits, reads as the object it marks.
    cells.first()->setData(values.value(ObjectColumn), Qt::AccessibleTextRole);
    // Keys count the AddRow calls, not positions: rows added to categories X, Y and X get 1, 2 and
    // 3 but are shown as 1, 3, 2. Starting at 1 leaves 0 free to mean no object row.
    cells.first()->setData(m_nextKey++, kKeyRole);
    QStandardItem *group = groupFor(values.value(CategoryColumn));
    group->appendRow(cells);
    QStandardItem *preview = readOnlyItem(description);
    preview->setForeground(kPreviewColour);
    preview->setSelectable(false);
    cells.first()->appendRow(preview);
    // An item has a valid index only once it is in the model, so this waits until the group holds
    // the row.
    const QModelIndex row = cells.first()->index();
    setFirstColumnSpanned(0, row, true);
    // A group that was folded opens again when a row is added to it.
    expand(group->index());
    expand(row);
}

// Lists what SelectRow counts. With a folded group A of two rows and an open group B of one, the
// list is A, B, B's row, so index 2 means B's row; folding or opening a group shifts the indexes
// after it.
QList<QModelIndex> CReportGridCtrl::shownRows() const
{
    QList<QModelIndex> rows;
    for (int g = 0; g < m_pModel->rowCount(); ++g) {
        const QModelIndex group = m_pModel->index(g, 0);
        rows.append(group);
        if (!isExpanded(group))
            continue;
        for (int r = 0; r < m_pModel->rowCount(group); ++r)
            rows.append(m_pModel->index(r, 0, group));
    }
    return rows;
}

bool CReportGridCtrl::SelectRow(int index)
{
    const QList<QModelIndex> rows = shownRows();
    if (index < 0 || index >= rows.size())
        return false;
    const QModelIndex row = rows.at(index);
    setCurrentIndex(row);
    scrollTo(row);
    return true;
}

QModelIndex CReportGridCtrl::objectRowOf(const QModelIndex &index) const
{
    // The key sits in column 0, so a hit on another cell moves there first.
    QModelIndex row = index.siblingAtColumn(0);
    if (row.isValid() && !row.data(kKeyRole).isValid())
        row = row.parent(); // a preview line, or a header whose parent is nothing
    return row.data(kKeyRole).isValid() ? row : QModelIndex();
}

QModelIndex CReportGridCtrl::GetCurrentRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? QModelIndex() : objectRowOf(selected.first());
}

QString CReportGridCtrl::GetRowText(const QModelIndex &row, int column) const
{
    return row.isValid() ? row.siblingAtColumn(column).data().toString() : QString();
}

int CReportGridCtrl::GetRowKey(const QModelIndex &row) const
{
    // A header or preview line has no key, and toInt() turns the empty variant into 0.
    return row.isValid() ? row.siblingAtColumn(0).data(kKeyRole).toInt() : 0;
}

QStringList CReportGridCtrl::GetGroupTexts() const
{
    QStringList texts;
    for (int g = 0; g < m_pModel->rowCount(); ++g)
        texts.append(m_pModel->index(g, 0).data().toString());
    return texts;
}

void CReportGridCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class does not fold anything here, as the constructor turned that off; the toggle
    // below is the only one.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid() && !hit.parent().isValid()) {
        setExpanded(hit, !isExpanded(hit));
        return;
    }
    // A double click on a preview line counts for its row; one on empty space gives key 0 and no
    // signal.
    if (const int key = GetRowKey(objectRowOf(hit)); key > 0)
        Q_EMIT RowDoubleClicked(key);
}
