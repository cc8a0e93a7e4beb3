/*
 * Moves the keyboard focus round a list of areas, a whole area or a single control at a time. Both
 * moves find where the focus is now, then step through a ring, starting at its first or last entry
 * when the focus is outside it. Nothing is kept between calls, so areas and controls that were
 * hidden or disabled meanwhile drop out by themselves.
 */
#include "frame/PaneFocus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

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

// The area's controls in the order of the window's focus chain; a control
// that hands its focus on is reached through the one that takes it, and a
// window inside the area (a document's) through its controls.
void appendTabStops(QWidget *area, QList<QWidget *> &stops)
{
    QList<QWidget *> found;
    QWidget *widget = area;
    // The focus chain is a ring, so the walk ends when it is back at the area. The area itself is
    // never a stop, as a widget is not its own ancestor.
    do {
        widget = widget->nextInFocusChain();
        if (area->isAncestorOf(widget) && !widget->focusProxy() && takesFocus(widget) && !stops.contains(widget))
            found.append(widget);
    } while (widget != area);
    // A container with another stop inside it is left out in favour of the inner one.
    for (QWidget *stop : std::as_const(found)) {
        if (std::none_of(found.begin(), found.end(),
                         [stop](const QWidget *other) { return other != stop && stop->isAncestorOf(other); }))
            stops.append(stop);
    }
}
} // namespace

QWidget *PaneFocus::FocusTarget(QWidget *area)
{
    // The remembered control may have been hidden or disabled since, so it is tested again.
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
    // Adding count - 1 steps back without a negative remainder: of 5 areas, area 0 leads to (0 +
    // 4) % 5 = 4.
    const qsizetype step = backward ? count - 1 : 1;
    qsizetype next = current < 0 ? (backward ? count - 1 : 0) : (current + step) % count;
    // The area that holds the focus is tried last, so true can also mean that the focus stayed in
    // it.
    for (qsizetype tried = 0; tried < count; ++tried, next = (next + step) % count) {
        if (QWidget *target = FocusTarget(areas[next])) {
            target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

bool PaneFocus::MoveTab(const QList<QWidget *> &areas, bool backward)
{
    QList<QWidget *> stops;
    for (QWidget *area : areas)
        appendTabStops(area, stops);
    if (stops.isEmpty())
        return false;
    QWidget *focus = QApplication::focusWidget();
    // No stop has a focus proxy, so the proxies are followed to their end before the lookup.
    while (focus && focus->focusProxy())
        focus = focus->focusProxy();
    qsizetype current = stops.indexOf(focus);
    // A focused part of a control (a cell's editor) stands for the control.
    for (qsizetype i = 0; current < 0 && focus && i < stops.size(); ++i) {
        if (stops[i]->isAncestorOf(focus))
            current = i;
    }
    const qsizetype count = stops.size();
    const qsizetype next = current < 0 ? (backward ? count - 1 : 0) : (current + (backward ? count - 1 : 1)) % count;
    stops[next]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}
