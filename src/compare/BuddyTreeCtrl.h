#pragma once

#include <QTreeWidget>

#include <functional>

class QWheelEvent;

// A tree that passes its vertical scrolling to a partner tree, so that rows
// that belong together stay at the same height: a thumb drag moves only the
// partner's bar until the drag ends; wheel turns and the scroll bar's other
// requests scroll the partner too, without the partner passing them back.
// Keyboard scrolling and selection are not passed on.
class CBuddyTreeCtrl : public QTreeWidget
{
public:
    // Answers a double click on a row; true when it was handled, and the
    // row then neither expands nor collapses.
    using DoubleClickHandler = std::function<bool()>;

    explicit CBuddyTreeCtrl(QWidget *parent = nullptr);

    // Each tree's partner is the other; null unpairs.
    static void Pair(CBuddyTreeCtrl *first, CBuddyTreeCtrl *second);
    CBuddyTreeCtrl *GetBuddy() const { return m_pBuddy; }
    void SetDoubleClickHandler(DoubleClickHandler handler) { m_onDoubleClick = std::move(handler); }

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // No lines and no expand buttons.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}

private:
    // The partner's row at the same place becomes current too: the rows pair up.
    void mirrorCurrent(const QModelIndex &current);
    void onThumbTracked(int position);
    void onThumbReleased();
    void onScrollAction(int action);

    CBuddyTreeCtrl *m_pBuddy = nullptr; // not owned: a sibling in the same control
    bool m_bFromBuddy = false;          // applying the partner's request: do not pass it back
    bool m_bMirroring = false;          // taking the partner's current row
    DoubleClickHandler m_onDoubleClick;
};
