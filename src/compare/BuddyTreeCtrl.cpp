/*
 * Keeps two trees of the same shape in step. Pair makes each the other's partner; from then on
 * scroll bar signals, wheel events and changes of the current row are repeated on the partner. The
 * guard flags are set on the partner for the length of such a call, so that its own handlers do
 * not send the change back.
 */
#include "compare/BuddyTreeCtrl.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

CBuddyTreeCtrl::CBuddyTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, &CBuddyTreeCtrl::onThumbTracked);
    connect(bar, &QScrollBar::sliderReleased, this, &CBuddyTreeCtrl::onThumbReleased);
    connect(bar, &QScrollBar::actionTriggered, this, &CBuddyTreeCtrl::onScrollAction);
}

void CBuddyTreeCtrl::Pair(CBuddyTreeCtrl *first, CBuddyTreeCtrl *second)
{
    // Either argument may be null: Pair(a, nullptr) leaves a without a partner, and the handlers
    // then do nothing beyond their own tree.
    for (CBuddyTreeCtrl *tree : {first, second}) {
        if (!tree)
            continue;
        tree->m_pBuddy = tree == first ? second : first;
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, tree,
                [tree](const QModelIndex &current) { tree->mirrorCurrent(current); });
    }
}

void CBuddyTreeCtrl::mirrorCurrent(const QModelIndex &current)
{
    if (!m_pBuddy || m_bMirroring)
        return;
    // The place is carried over as row numbers from the top: 0, 2, 1 means the second child of the
    // third child of the first row. This finds the right row only while both trees have the same
    // shape. An invalid index gives an empty list and clears the partner's current row.
    QList<int> rows;
    for (QModelIndex at = current; at.isValid(); at = at.parent())
        rows.prepend(at.row());
    QModelIndex there;
    for (const int row : rows)
        there = m_pBuddy->model()->index(row, 0, there);
    // The partner scrolls only as its scroll bar is told to.
    const bool scrolls = m_pBuddy->hasAutoScroll();
    m_pBuddy->setAutoScroll(false);
    m_pBuddy->m_bMirroring = true;
    m_pBuddy->setCurrentIndex(there);
    m_pBuddy->m_bMirroring = false;
    m_pBuddy->setAutoScroll(scrolls);
}

void CBuddyTreeCtrl::onThumbTracked(int position)
{
    if (!m_pBuddy)
        return;
    // With tracking off the thumb moves and the value, which the rows
    // follow, stays until the drag ends.
    QScrollBar *bar = m_pBuddy->verticalScrollBar();
    bar->setTracking(false);
    bar->setSliderPosition(position);
}

void CBuddyTreeCtrl::onThumbReleased()
{
    if (!m_pBuddy)
        return;
    QScrollBar *bar = m_pBuddy->verticalScrollBar();
    // Tracking comes back before the value is set, which moves the rows in one step to where this
    // tree ended.
    bar->setTracking(true);
    bar->setValue(verticalScrollBar()->value());
}

void CBuddyTreeCtrl::onScrollAction(int action)
{
    // A thumb drag also arrives here, as SliderMove; it is left to onThumbTracked, which holds the
    // partner's rows still.
    if (!m_pBuddy || m_bFromBuddy || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
        return;
    m_pBuddy->m_bFromBuddy = true;
    m_pBuddy->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(action));
    m_pBuddy->m_bFromBuddy = false;
}

void CBuddyTreeCtrl::wheelEvent(QWheelEvent *event)
{
    if (m_pBuddy) {
        // Handling changes an event's accepted state, so the partner gets its own copy.
        const std::unique_ptr<QWheelEvent> copy(static_cast<QWheelEvent *>(event->clone()));
        m_pBuddy->m_bFromBuddy = true;
        // The qualified call skips the partner's override, which would send the turn back.
        m_pBuddy->QTreeWidget::wheelEvent(copy.get());
        m_pBuddy->m_bFromBuddy = false;
    }
    QTreeWidget::wheelEvent(event);
}

void CBuddyTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click below the last row has no item and goes to the base class, as does one that
    // the handler declines.
    if (m_onDoubleClick && itemAt(event->position().toPoint()) && m_onDoubleClick()) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
