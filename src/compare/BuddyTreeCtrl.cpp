/*
 * Keeps two trees level by handling the scroll bar's signals and the wheel in one and repeating
 * them in the other. Thumb drags take their own path through onThumbTracked and onThumbReleased,
 * while the other scroll actions go through onScrollAction, where m_bFromBuddy stops a request
 * from bouncing back.
 */
#include "compare/BuddyTreeCtrl.h"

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
    if (first)
        first->m_pBuddy = second;
    if (second)
        second->m_pBuddy = first;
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
    bar->setTracking(true);
    // The partner's value stood still during the drag; taking over this tree's value now moves its
    // rows.
    bar->setValue(verticalScrollBar()->value());
}

void CBuddyTreeCtrl::onScrollAction(int action)
{
    // A thumb drag also arrives here as SliderMove and is left to onThumbTracked.
    if (!m_pBuddy || m_bFromBuddy || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
        return;
    m_pBuddy->m_bFromBuddy = true;
    m_pBuddy->verticalScrollBar()->triggerAction(QAbstractSlider::SliderAction(action));
    m_pBuddy->m_bFromBuddy = false;
}

void CBuddyTreeCtrl::wheelEvent(QWheelEvent *event)
{
    if (m_pBuddy) {
        const std::unique_ptr<QWheelEvent> copy(static_cast<QWheelEvent *>(event->clone()));
        m_pBuddy->m_bFromBuddy = true;
        // The qualified call runs the base class's handling; the partner's own override would send
        // the turn back here without end.
        m_pBuddy->QTreeWidget::wheelEvent(copy.get());
        m_pBuddy->m_bFromBuddy = false;
    }
    QTreeWidget::wheelEvent(event);
}

void CBuddyTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_onDoubleClick && itemAt(event->position().toPoint()) && m_onDoubleClick()) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
