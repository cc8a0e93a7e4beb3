/*
 * Shows two projects, or two single items, as a pair of trees with matching rows. BuildComparison
 * fills the node tree m_root and the counts, and showComparison turns the nodes that pass the
 * filter into rows of both trees. Rows hold bare pointers to nodes, and nodes to items, so rows
 * have to be cleared before the nodes are rebuilt or a project is replaced. A new source, a new
 * path or a closed detail window runs both steps again, while a new filter needs only the second.
 */
#include "compare/DlgCompareProject.h"

#include "compare/SidexSideCtrl.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What the state icon shows, in words for a screen reader.
QString stateText(const CompareNode &node)
{
    // The missing side is tested first, because a one-sided row is marked different as well and
    // would otherwise read as merely differing.
    if (node.nMissing & CompareNode::kNoRight)
        return Utils::LoadStringW(IDS_A11Y_ONLY_LEFT);
    if (node.nMissing & CompareNode::kNoLeft)
        return Utils::LoadStringW(IDS_A11Y_ONLY_RIGHT);
    return Utils::LoadStringW(node.bDiffer ? IDS_A11Y_DIFFERS : IDS_A11Y_EQUAL);
}

QTreeWidgetItem *insertRow(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text, const CompareNode &node,
                           const QIcon &state)
{
    auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    row->setText(0, text);
    const QString spoken = stateText(node);
    row->setData(0, Qt::AccessibleDescriptionRole, spoken);
    // The empty row opposite an item of one side reads as that state.
    if (text.isEmpty())
        row->setData(0, Qt::AccessibleTextRole, spoken);
    // The node's address travels as a plain number, which NodeOf turns back into a pointer. It is
    // good only until m_root is rebuilt.
    row->setData(0, CDlgCompareProject::kNodeRole, QVariant::fromValue(quintptr(&node)));
    // State images count from 1: an equal row (0) gets image 1, a different one (1) gets image 2.
    row->setData(0, CSidexSideCtrl::kStateImageRole, node.bDiffer + 1);
    row->setIcon(0, state);
    return row;
}

} // namespace

CDlgCompareProject::CDlgCompareProject(QWidget *parent)
    : CDialogBase(IDD_COMPARE_PROJECT, parent),
      m_wndSideBySide(new CSidexSideCtrl(this)),
      m_pFilter(new QComboBox(this)),
      m_pCounts(new QLabel(this)),
      m_pClose(new QPushButton(Utils::LoadStringW(IDS_COMPARE_CLOSE), this))
{
    setWindowTitle(Utils::LoadStringW(IDS_COMPARE_CAPTION));
    setSizeGripEnabled(true);
    m_wndSideBySide->setObjectName(QString::number(IDC_COMPARE_SIDE_BY_SIDE));
    m_pClose->setObjectName(QString::number(IDC_COMPARE_CLOSE));
    // Otherwise Enter pressed elsewhere in the dialog could press this button and close it.
    m_pClose->setAutoDefault(false);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeFilterRow());
    layout->addWidget(m_wndSideBySide, 1);
    layout->addLayout(buttons);
    // At most nine tenths of the screen, so that it fits at any scale.
    const QSize available = screen()->availableSize() * 9 / 10;
    resize(qMin(900, available.width()), qMin(600, available.height()));
}

// The trees are child widgets, deleted by the base class only after this class's members. Without
// clearing them here, rows would outlive the nodes and the right project for a while.
CDlgCompareProject::~CDlgCompareProject()
{
    // The rows point at the nodes, and the nodes at the items.
    deleteRows();
}

QWidget *CDlgCompareProject::makeFilterRow()
{
    auto *row = new QWidget(this);
    auto *label = new QLabel(Utils::LoadStringW(IDS_COMPARE_FILTER_LABEL), row);
    label->setBuddy(m_pFilter);
    m_pFilter->setObjectName(QString::number(IDC_COMPARE_FILTER));
    // Each entry carries its filter value as data, so the handler does not depend on the order of
    // the entries.
    m_pFilter->addItem(Utils::LoadStringW(IDS_COMPARE_FILTER_ALL), int(Comparison::Filter::All));
    m_pFilter->addItem(Utils::LoadStringW(IDS_COMPARE_FILTER_DIFFERING), int(Comparison::Filter::Differing));
    m_pFilter->addItem(Utils::LoadStringW(IDS_COMPARE_FILTER_ONE_SIDED), int(Comparison::Filter::OneSided));
    connect(m_pFilter, &QComboBox::currentIndexChanged, this,
            [this] { SetFilter(Comparison::Filter(m_pFilter->currentData().toInt())); });
    m_pCounts->setObjectName(QString::number(IDC_COMPARE_COUNTS));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_pFilter);
    layout->addSpacing(12);
    layout->addWidget(m_pCounts, 1);
    return row;
}

void CDlgCompareProject::OnInitDialog()
{
    FillPathSelector(m_wndSideBySide->m_comboLeft, Comparison::MakePathList(leftProjectItem()));
    if (m_pRightProject)
        FillPathSelector(m_wndSideBySide->m_comboRight, Comparison::MakePathList(m_pRightProject->GetProjectItem()));
    BuildComparison(leftProjectItem(), m_pRightProject ? m_pRightProject->GetProjectItem() : nullptr);
    showComparison();
    // Set after the first fill, so that the control reports nothing to the dialog while it is
    // being set up.
    m_wndSideBySide->m_pEventSink = this;
    if (!m_bDirect)
        return;
    // With no second item the left drive is compared with a fresh one of its model. If that cannot
    // be made, the right side stays null and the left item shows as one-sided.
    if (!m_pDirectRight)
        MakeDefaultItem();
    BuildComparison(m_pDirectLeft, m_pDirectRight);
    showComparison();
    if (m_pDirectLeft)
        setWindowTitle(m_pDirectLeft->GetDisplayName());
    // In direct mode the pair is fixed, so the means to choose other paths or another source are
    // hidden.
    m_wndSideBySide->m_comboLeft->hide();
    m_wndSideBySide->m_comboRight->hide();
    m_wndSideBySide->m_btnSource->hide();
}

IItem *CDlgCompareProject::leftProjectItem() const
{
    return m_pLeftProject ? m_pLeftProject->GetProjectItem() : nullptr;
}

void CDlgCompareProject::BuildComparison(IItem *left, IItem *right)
{
    // Must come first: the rebuild below discards the nodes that the rows still point to.
    deleteRows();
    Comparison::BuildComparison(m_root, left, right);
    updateCounts();
}

void CDlgCompareProject::deleteRows()
{
    m_wndSideBySide->m_treeLeft->clear();
    m_wndSideBySide->m_treeRight->clear();
}

void CDlgCompareProject::showComparison()
{
    CBuddyTreeCtrl *trees[] = {m_wndSideBySide->m_treeLeft, m_wndSideBySide->m_treeRight};
    for (CBuddyTreeCtrl *tree : trees) {
        tree->setUpdatesEnabled(false);
        // Needed even though BuildComparison clears the rows, since SetFilter comes here without a
        // rebuild.
        tree->clear();
    }
    // With neither side there is nothing to name, and the trees stay empty instead of showing a
    // blank pair of rows.
    if (m_root.pLeft || m_root.pRight)
        FillTrees(m_root, nullptr, nullptr);
    for (CBuddyTreeCtrl *tree : trees) {
        // Both trees are opened fully, so that matching rows start at the same height.
        tree->expandAll();
        tree->setUpdatesEnabled(true);
    }
}

// Adds one row to each tree for a node, then does the same for its children in name order. A drive
// found only on the left gets its name there and a blank row opposite. That keeps the two trees
// the same shape, which the paired trees rely on to find each other's rows.
void CDlgCompareProject::FillTrees(const CompareNode &node, QTreeWidgetItem *leftParent, QTreeWidgetItem *rightParent)
{
    // The whole branch can be skipped, because a node with a matching row anywhere below it counts
    // as shown.
    if (!Comparison::IsShown(node, m_filter))
        return;
    const QIcon state = m_wndSideBySide->StateIcon(node.bDiffer + 1);
    // Shown as the explorer shows them: a group in the interface's language.
    const QString leftText = node.nMissing & CompareNode::kNoLeft ? QString() : node.pLeft->GetDisplayName();
    const QString rightText = node.nMissing & CompareNode::kNoRight ? QString() : node.pRight->GetDisplayName();
    QTreeWidgetItem *left = insertRow(m_wndSideBySide->m_treeLeft, leftParent, leftText, node, state);
    QTreeWidgetItem *right = insertRow(m_wndSideBySide->m_treeRight, rightParent, rightText, node, state);
    for (const auto &[name, child] : node.children)
        FillTrees(*child, left, right);
}

void CDlgCompareProject::updateCounts()
{
    // Counted on the nodes and not the rows, so the numbers cover the whole comparison whatever
    // the filter hides.
    const Comparison::Counts counts = Comparison::CountDifferences(m_root);
    m_pCounts->setText(Utils::LoadStringW(IDS_COMPARE_COUNTS).arg(counts.differingValues).arg(counts.oneSided));
}

QString CDlgCompareProject::GetCountsText() const
{
    return m_pCounts->text();
}

void CDlgCompareProject::SetFilter(Comparison::Filter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    const int at = m_pFilter->findData(int(filter));
    // Moving the box from code would otherwise call this method again through the box's own
    // signal.
    const QSignalBlocker quiet(m_pFilter);
    m_pFilter->setCurrentIndex(at);
    showComparison();
}

const CompareNode *CDlgCompareProject::NodeOf(const QTreeWidgetItem *row)
{
    // A row without the stored role yields 0 and so a null node, the same as no row at all.
    return row ? reinterpret_cast<const CompareNode *>(row->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

void CDlgCompareProject::OnSourceSelected(int kind)
{
    // A null project leaves the present comparison as it is.
    if (std::unique_ptr<CINV_Project> project = CreateRightProject(kind))
        SetRightProject(std::move(project));
}

void CDlgCompareProject::SetRightProject(std::unique_ptr<CINV_Project> project)
{
    if (!project)
        return;
    deleteRows(); // the rows lead to the old project's items
    // Frees the previous right project together with its items, so neither rows nor callers may
    // hold them past this point.
    m_pRightProject = std::move(project);
    FillPathSelector(m_wndSideBySide->m_comboRight, Comparison::MakePathList(m_pRightProject->GetProjectItem()));
    // The trees show both whole projects, and so do the selectors.
    {
        // Without the blocker this reset could be reported as a new left path and start a
        // comparison against the old right path.
        const QSignalBlocker quiet(m_wndSideBySide->m_comboLeft);
        m_wndSideBySide->m_comboLeft->setCurrentIndex(0);
    }
    // Remembered here, so that a later report of the same text is taken as no change by the path
    // handlers.
    m_strLeftPath = m_wndSideBySide->m_comboLeft->currentText();
    m_strRightPath = m_wndSideBySide->m_comboRight->currentText();
    BuildComparison(leftProjectItem(), m_pRightProject->GetProjectItem());
    showComparison();
}

void CDlgCompareProject::OnItemDblClick(QTreeWidget *tree)
{
    const CompareNode *node = NodeOf(tree->currentItem());
    // Details need an item on each side; a one-sided row or no current row does nothing.
    if (!node || !node->IsTwoSided())
        return;
    node->pLeft->CompareDetails(node->pRight);
    // The detail window may have copied values into the left side.
    const int scrolled = tree->verticalScrollBar()->value();
    // Takes the pair from the root, so it repeats whatever was on show: whole projects, two drives
    // or a direct pair. The node used above is no longer valid after this call.
    BuildComparison(m_root.pLeft, m_root.pRight);
    showComparison();
    // Refilling resets the bars, and a value set from code is not passed to the partner tree, so
    // both are set here.
    m_wndSideBySide->m_treeLeft->verticalScrollBar()->setValue(scrolled);
    m_wndSideBySide->m_treeRight->verticalScrollBar()->setValue(scrolled);
}

void CDlgCompareProject::OnLeftPathChanged(const QString &path)
{
    if (path == m_strLeftPath)
        return;
    m_strLeftPath = path;
    RefreshFromPaths();
}

void CDlgCompareProject::OnRightPathChanged(const QString &path)
{
    if (path == m_strRightPath)
        return;
    m_strRightPath = path;
    RefreshFromPaths();
}

void CDlgCompareProject::RefreshFromPaths()
{
    // Only like is compared with like: "A" has one part and means the project, "A\B" has two and
    // means a drive. After a drive is picked on one side, the old comparison stays until the other
    // side names a drive too.
    if (Comparison::CountPathParts(m_strLeftPath) != Comparison::CountPathParts(m_strRightPath))
        return;
    BuildComparison(Comparison::ResolvePath(m_pLeftProject, m_strLeftPath),
                    Comparison::ResolvePath(m_pRightProject.get(), m_strRightPath));
    showComparison();
}

// Makes the right side for a direct comparison with one item. It needs the left project's item
// creator and the left item's model description; when either is missing, m_pDirectRight stays
// null.
void CDlgCompareProject::MakeDefaultItem()
{
    IItemCreator *creator = m_pLeftProject ? m_pLeftProject->GetItemCreator() : nullptr;
    const IDriveData *data = m_pDirectLeft ? m_pDirectLeft->GetDriveData() : nullptr;
    const IModelDescription *model = data ? data->GetModelInfo() : nullptr;
    if (!creator || !model)
        return;
    // Same name, model and version as the left drive. The dialog owns this drive, and
    // m_pDirectRight only points to it.
    m_pOwnedRight.reset(creator->CreateDrive(m_pDirectLeft->GetName(), model->GetModel(), model->GetVersion()));
    m_pDirectRight = m_pOwnedRight.get();
}
