/*
 * Moves the keyboard focus from one window area to the next, wrapping round at the ends. The area
 * holding the focus sets the starting point, and the areas after it are asked in turn for a widget
 * that can take it, until one is found.
 */
#include "frame/PaneFocus.h"

#include <QApplication>
#include <QWidget>

namespace {
qsizetype areaWithFocus(const QList<QWidget *> &areas)
{
    const QWidget *focus = QApplication::focusWidget();
    for (qsizetype i = 0; i < areas.size(); ++i) {
        if (focus && (focus == areas[i] || areas[i]->isAncestorOf(focus)))
            return i;
    }
    return -1;
}

bool takesFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}
} // namespace

QWidget *PaneFocus::FocusTarget(QWidget *area)
{
    if (QWidget *last = area->focusWidget(); last && last != area && takesFocus(last))
        return last;
    if (takesFocus(area))
        return area;
    for (QWidget *child : area->findChildren<QWidget *>()) {
        if (takesFocus(child))
            return child;
    }
    return nullptr;
}

bool PaneFocus::MoveFocus(const QList<QWidget *> &areas, bool backward)
{
    const qsizetype count = areas.size();
    const qsizetype current = areaWithFocus(areas);
    // Going back means adding count - 1 modulo count, so the index never turns negative: with 4
    // areas, from 0 the step of 3 leads to 3.
    const qsizetype step = backward ? count - 1 : 1;
    qsizetype next = current < 0 ? (backward ? count - 1 : 0) : (current + step) % count;
    for (qsizetype tried = 0; tried < count; ++tried, next = (next + step) % count) {
        if (QWidget *target = FocusTarget(areas[next])) {
            target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}
