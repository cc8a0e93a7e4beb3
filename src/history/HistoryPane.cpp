/*
 * Gathers the rows of every source into one list sorted by time and shows the selected row's
 * details and command buttons below it. Refresh() fills the scopes before the rows, because the
 * rows depend on the chosen scope, and fillRows() ends in showSelected(), which rebuilds the lower
 * part. Undo stack changes and finished commands go through refreshLater(), which leaves the work
 * to the event loop. m_rows and m_pList must keep the same order, as the list's row number is the
 * index into m_rows.
 */
#include "history/HistoryPane.h"

#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/HistoryTexts.h"
#include "project/INV_Project.h"
#include "project/UndoHistory.h"
#include "resource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kCommandColumns = 2;

QString rowText(const CHistoryRow &row)
{
    return row.Title() + u'\n' + HistoryTexts::TimeAndUser(row.Time(), row.User());
}
} // namespace

CHistoryPane::CHistoryPane(CINV_Project &project, QWidget *parent)
    : QWidget(parent),
      m_project(project),
      m_sources{HistoryRowSources::Snapshots, HistoryRowSources::Saves, HistoryRowSources::Records},
      m_pScope(new QComboBox(this)),
      m_pList(new QListWidget(this)),
      m_pDetails(new QListWidget(this)),
      m_pCommands(new QWidget(this)),
      m_pCommandGrid(new QGridLayout(m_pCommands))
{
    m_pScope->setObjectName(QStringLiteral("historyScope"));
    m_pList->setObjectName(QStringLiteral("historyList"));
    m_pList->setAccessibleName(Utils::LoadStringW(IDS_HISTORY_LIST));
    m_pList->setWordWrap(true);
    m_pDetails->setObjectName(QStringLiteral("historyDetails"));
    m_pDetails->setAccessibleName(Utils::LoadStringW(IDS_HISTORY_DETAILS));
    m_pDetails->setWordWrap(true);
    m_pDetails->setSelectionMode(QAbstractItemView::NoSelection);
    m_pCommands->setAccessibleName(Utils::LoadStringW(IDS_HISTORY_ACTIONS));
    m_pCommandGrid->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(Utils::LoadStringW(IDS_HISTORY_SCOPE_LABEL), this);
    label->setBuddy(m_pScope);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(label);
    scopeRow->addWidget(m_pScope, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(scopeRow);
    layout->addWidget(m_pList, 2);
    layout->addWidget(m_pDetails, 1);
    layout->addWidget(m_pCommands);
    connect(m_pScope, &QComboBox::currentIndexChanged, this, [this] { fillRows(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    // Every step (an edit, a restore, its undo) and every save may change what the rows show.
    const QUndoStack &steps = project.undoHistory().stack();
    connect(&steps, &QUndoStack::indexChanged, this, [this] { refreshLater(); });
    connect(&steps, &QUndoStack::cleanChanged, this, [this] { refreshLater(); });
    Refresh();
}

void CHistoryPane::AddRowSource(HistoryRowSource source)
{
    m_sources.push_back(std::move(source));
    Refresh();
}

QList<QPushButton *> CHistoryPane::GetCommandButtons() const
{
    return m_pCommands->findChildren<QPushButton *>();
}

void CHistoryPane::refreshLater()
{
    // When one step signals both indexChanged and cleanChanged, the second call returns here and
    // the list is filled once.
    if (m_bRefreshQueued)
        return;
    m_bRefreshQueued = true;
    QTimer::singleShot(0, this, [this] { Refresh(); });
}

void CHistoryPane::Refresh()
{
    // Reset first, so that a change signalled during the refill queues another refresh.
    m_bRefreshQueued = false;
    fillScopes();
    fillRows();
}

void CHistoryPane::ShowScopeOf(const IItem *item)
{
    // Climbs to the item's drive or to the project item, whichever comes first. An item below
    // neither ends as null and leaves the scope as it is.
    while (item && !item->GetDriveData() && item != m_project.GetProjectItem())
        item = item->GetParent();
    if (!item)
        return;
    const QString drive = item->GetDriveData() ? item->GetName() : QString();
    const int at = m_pScope->findData(drive);
    // A changed index fires currentIndexChanged, which refills the rows; the same index fires
    // nothing, so moving about within one drive costs no refill.
    if (at >= 0)
        m_pScope->setCurrentIndex(at);
}

void CHistoryPane::fillScopes()
{
    const QString kept = m_pScope->currentData().toString();
    // clear() and addItem() move the current index; unblocked, such a move would run fillRows() on
    // half-filled scopes. Refresh() calls fillRows() itself afterwards.
    const QSignalBlocker quiet(m_pScope);
    m_pScope->clear();
    m_pScope->addItem(Utils::LoadStringW(IDS_HISTORY_SCOPE_PROJECT), QString());
    const IItem *project = m_project.GetProjectItem();
    for (const IItem *drive : project ? project->GetChildren() : QList<IItem *>())
        m_pScope->addItem(drive->GetName(), drive->GetName());
    // A drive that was removed or renamed is not found, and -1 becomes 0, the whole project.
    m_pScope->setCurrentIndex(qMax(0, m_pScope->findData(kept)));
}

void CHistoryPane::fillRows()
{
    // Remembered by text, as the row objects are about to be replaced: a row counts as the same
    // only while its title, time and user read the same.
    const QString kept = m_pList->currentItem() ? m_pList->currentItem()->text() : QString();
    const QString drive = m_pScope->currentData().toString();
    m_rows.clear();
    for (const HistoryRowSource &source : m_sources) {
        for (std::unique_ptr<CHistoryRow> &row : source(m_project, drive))
            m_rows.push_back(std::move(row));
    }
    // Newest first; of one time, the later source's record first, as it was made after.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto &a, const auto &b) { return a->Time() > b->Time(); });
    // Blocked so that showSelected() runs once, at the end, and not for each change of the current
    // row during the refill.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    for (const auto &row : m_rows)
        m_pList->addItem(rowText(*row));
    const QList<QListWidgetItem *> same = m_pList->findItems(kept, Qt::MatchExactly);
    // The kept row if it is still listed, else the top one, or -1 without rows, which
    // showSelected() takes as nothing to show.
    m_pList->setCurrentRow(same.isEmpty() ? (m_rows.empty() ? -1 : 0) : m_pList->row(same.first()));
    showSelected();
}

void CHistoryPane::showSelected()
{
    m_pDetails->clear();
    for (QPushButton *button : GetCommandButtons())
        delete button;
    const int at = m_pList->currentRow();
    if (at < 0 || std::size_t(at) >= m_rows.size())
        return;
    const CHistoryRow &row = *m_rows[std::size_t(at)];
    m_pDetails->addItems(row.Details());
    int index = 0;
    for (const CHistoryRow::Command &command : row.Commands()) {
        auto *button = new QPushButton(Utils::LoadStringW(command.textId), m_pCommands);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
        // Two buttons per line, filled line by line: index 2 goes to row 2 / 2 = 1, column 2 % 2 =
        // 0.
        m_pCommandGrid->addWidget(button, index / kCommandColumns, index % kCommandColumns);
        // Shown at once, so that the keys reach it before the layout's next round.
        button->show();
        ++index;
    }
}

void CHistoryPane::run(const CHistoryRow::Command &command)
{
    // A copy: the command may end in a refresh that replaces the rows and their buttons.
    const CHistoryRow::Command held = command;
    HistoryContext context{m_project, window()};
    held.run(context);
    refreshLater();
}
