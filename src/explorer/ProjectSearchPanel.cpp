#include "explorer/ProjectSearchPanel.h"

#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "explorer/ProjectSearchModel.h"
#include "framework/IdleUpdater.h"
#include "host/AppImpl.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kRowPadding = 4;   // pixels a row is higher than its text
constexpr int kSampledRows = 50; // rows measured for the column widths
} // namespace

ProjectSearchPanel::ProjectSearchPanel(ExplorerTree *tree, QWidget *parent)
    : QWidget(parent),
      m_pTree(tree),
      // Made before the field, so that a pane's first focusable child stays the tree.
      m_pSplitter(new QSplitter(Qt::Vertical, this)),
      m_pField(new QLineEdit(this)),
      m_pMatches(new QWidget(m_pSplitter)),
      m_pResults(new QTableView(m_pMatches)),
      m_pStatus(new QLabel(m_pMatches)),
      m_pModel(new ProjectSearchModel(this)),
      m_pDelay(new QTimer(this))
{
    setUpField();
    setUpResults();
    layOut();
    // Searches wait for the typing to pause; changes of the project make the index stale.
    m_pDelay->setSingleShot(true);
    m_pDelay->setInterval(kSearchDelayMs);
    connect(m_pDelay, &QTimer::timeout, this, &ProjectSearchPanel::search);
    connect(m_pField, &QLineEdit::textChanged, this, &ProjectSearchPanel::scheduleSearch);
    watchTree();
    new CIdleUpdater([this] { followValueChanges(); }, kFollowIntervalMs, this);
}

ProjectSearchPanel::~ProjectSearchPanel()
{
    // The tree goes with the base class and empties its model on the way,
    // when this object is no search panel any more.
    disconnect(m_pTree->model(), nullptr, this, nullptr);
}

void ProjectSearchPanel::showValueBesideCode()
{
    // In a pane of the default width the value is in sight: the long group
    // names come last, where the pane's edge may cut them.
    QHeaderView *header = m_pResults->horizontalHeader();
    const int order[] = {ProjectSearchModel::kDrive, ProjectSearchModel::kCode, ProjectSearchModel::kValue,
                         ProjectSearchModel::kName, ProjectSearchModel::kGroup};
    for (int visual = 0; visual < int(std::size(order)); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
}

void ProjectSearchPanel::setUpField()
{
    m_pField->setObjectName(QStringLiteral("search"));
    m_pField->setPlaceholderText(Utils::LoadStringW(IDS_SEARCH_PLACEHOLDER));
    m_pField->setAccessibleName(Utils::LoadStringW(IDS_A11Y_SEARCH_FIELD));
    // The clear button shows only over text, so it is made with the first
    // text: loading its picture is the field's largest cost at start-up.
    connect(m_pField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() || m_pField->isClearButtonEnabled())
            return;
        m_pField->setClearButtonEnabled(true);
        if (auto *clear = m_pField->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
            clear->setText(Utils::LoadStringW(IDS_A11Y_CLEAR_SEARCH));
    });
    m_pField->installEventFilter(this);
}

void ProjectSearchPanel::setUpResults()
{
    // The model joins the list at the first search: binding it costs more
    // than the rest of the panel, and most sessions never search.
    m_pResults->setObjectName(QStringLiteral("matches"));
    m_pResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pResults->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResults->setWordWrap(false);
    m_pResults->verticalHeader()->hide();
    // Every row the same height: a list of many matches lays out at once.
    m_pResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pResults->verticalHeader()->setMinimumSectionSize(1);
    m_pResults->verticalHeader()->setDefaultSectionSize(m_pResults->fontMetrics().height() + kRowPadding);
    // Column widths follow the first rows only, however many matches there are.
    m_pResults->verticalHeader()->setResizeContentsPrecision(kSampledRows);
    m_pResults->horizontalHeader()->setStretchLastSection(true);
    m_pResults->installEventFilter(this);
    connect(m_pResults, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { openMatch(index.row()); });
    m_pStatus->setObjectName(QStringLiteral("searchStatus"));
}

void ProjectSearchPanel::layOut()
{
    auto *matchesLayout = new QVBoxLayout(m_pMatches);
    matchesLayout->setContentsMargins(0, 0, 0, 0);
    matchesLayout->addWidget(m_pResults);
    matchesLayout->addWidget(m_pStatus);
    m_pMatches->hide();
    m_pSplitter->addWidget(m_pMatches);
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pField);
    layout->addWidget(m_pSplitter);
    // Tab follows the panel from the top: the field, the matches, the tree.
    setTabOrder(m_pField, m_pResults);
    setTabOrder(m_pResults, m_pTree);
}

// Any change of the tree's nodes is a change of the project's drives or
// groups, or of their names.
void ProjectSearchPanel::watchTree()
{
    const QAbstractItemModel *nodes = m_pTree->model();
    connect(nodes, &QAbstractItemModel::modelReset, this, &ProjectSearchPanel::markStale);
    connect(nodes, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_pManipulator || !m_pManipulator->IsFillingNode())
            markStale();
    });
    connect(nodes, &QAbstractItemModel::rowsRemoved, this, &ProjectSearchPanel::markStale);
    connect(nodes, &QAbstractItemModel::dataChanged, this, &ProjectSearchPanel::markStale);
}

void ProjectSearchPanel::attach(CINV_TreeManipulator *manipulator, CAppImpl *services)
{
    m_pManipulator = manipulator;
    m_pServices = services;
    m_pModel->SetKorean(services && services->IsKoreanInterface());
    markStale();
}

void ProjectSearchPanel::markStale()
{
    m_bStale = true;
    if (!m_pField->text().trimmed().isEmpty())
        scheduleSearch();
}

// Values change without a change of the tree: the host services count them.
void ProjectSearchPanel::followValueChanges()
{
    if (m_pServices && m_pServices->GetChangeCount() != m_nIndexedChanges && !m_pDelay->isActive()
        && !m_pField->text().trimmed().isEmpty())
        scheduleSearch();
}

void ProjectSearchPanel::scheduleSearch()
{
    m_pDelay->start();
}

void ProjectSearchPanel::searchNow()
{
    if (m_pDelay->isActive()) {
        m_pDelay->stop();
        search();
    }
}

void ProjectSearchPanel::focusField()
{
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
}

IItem *ProjectSearchPanel::projectItem() const
{
    return m_pServices ? m_pServices->GetProjectItem() : nullptr;
}

bool ProjectSearchPanel::isIndexCurrent() const
{
    return !m_bStale && (!m_pServices || m_pServices->GetChangeCount() == m_nIndexedChanges);
}

void ProjectSearchPanel::search()
{
    const QString query = m_pField->text();
    if (query.trimmed().isEmpty()) {
        // The index stays as it is: the next query needs no new read.
        showMatches({});
        return;
    }
    if (!isIndexCurrent()) {
        m_index.Build(projectItem());
        m_nIndexedChanges = m_pServices ? m_pServices->GetChangeCount() : 0;
        m_bStale = false;
    }
    showMatches(m_index.Find(query));
}

void ProjectSearchPanel::showMatches(std::vector<ProjectSearchIndex::Match> matches)
{
    const bool searched = !m_pField->text().trimmed().isEmpty();
    const int count = int(matches.size());
    if (m_pResults->model() != m_pModel) {
        m_pResults->setModel(m_pModel);
        showValueBesideCode();
    }
    m_pModel->SetMatches(&m_index, std::move(matches));
    m_pStatus->setText(count == 0
                           ? Utils::LoadStringW(IDS_SEARCH_NO_MATCHES)
                           : Utils::LoadStringW(count == 1 ? IDS_SEARCH_MATCH_ONE : IDS_SEARCH_MATCH_COUNT).arg(count));
    // A screen reader speaks the field's description as it changes while the user types.
    m_pField->setAccessibleDescription(searched ? m_pStatus->text() : QString());
    m_pResults->setAccessibleName(m_pStatus->text());
    m_pResults->setVisible(count > 0);
    // Without a list the status line alone takes no more room than it needs.
    m_pMatches->setMaximumHeight(count > 0 ? QWIDGETSIZE_MAX : m_pStatus->sizeHint().height());
    m_pMatches->setVisible(searched);
    if (count > 0)
        m_pResults->resizeColumnsToContents();
}

IItem *ProjectSearchPanel::groupOf(IItem *drive, const QString &group) const
{
    for (IItem *child : drive->GetChildren()) {
        if (child->GetName() == group)
            return child;
    }
    return nullptr;
}

bool ProjectSearchPanel::openMatch(int row)
{
    const ProjectSearchIndex::Match *match = m_pModel->MatchAt(row);
    IItem *project = projectItem();
    if (!match || !project || !m_pManipulator)
        return false;
    IItem *drive = m_index.DriveItem(match->drive);
    // The index may be older than the last change: the pointer is only
    // compared until it is known to be one of the project's drives.
    if (!project->GetChildren().contains(drive))
        return false;
    if (match->kind == ProjectSearchIndex::Kind::Drive)
        return m_pManipulator->SelectItem(drive) == 1 && m_pManipulator->OpenSelected() == 1;
    const SearchEntry entry = m_index.Entry(match->drive, match->entry);
    IItem *group = groupOf(drive, entry.group);
    if (!group || m_pManipulator->SelectItem(group) != 1)
        return false;
    if (match->kind == ProjectSearchIndex::Kind::Group)
        return m_pManipulator->OpenSelected() == 1;
    ISearchProvider *provider = ProjectSearchIndex::ProviderOf(drive);
    return provider && provider->OpenParameter(group, entry.code) == 1;
}

bool ProjectSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_pField && onFieldKey(key))
            return true;
        if (watched == m_pResults && onResultsKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ProjectSearchPanel::onFieldKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        leaveField();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        searchNow();
        if (m_pModel->rowCount() == 0)
            return key == Qt::Key_Down;
        m_pResults->setFocus(Qt::TabFocusReason);
        if (!m_pResults->currentIndex().isValid())
            m_pResults->setCurrentIndex(m_pModel->index(0, 0));
        return true;
    default:
        return false;
    }
}

bool ProjectSearchPanel::onResultsKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openMatch(m_pResults->currentIndex().row());
        return true;
    case Qt::Key_Escape:
        focusField();
        return true;
    default:
        return false;
    }
}

void ProjectSearchPanel::leaveField()
{
    m_pField->clear();
    searchNow();
    m_pTree->setFocus(Qt::OtherFocusReason);
}
