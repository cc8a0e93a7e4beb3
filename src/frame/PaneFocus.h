#pragma once

#include <QList>

class QWidget;

// F6 and Shift+F6: the keyboard focus goes round the window's areas (the
// ribbon or the bars, the explorer, the active document, the other panes, the
// status bar); Tab and Shift+Tab go through the controls of every area, area
// by area in the same order.
namespace PaneFocus {
// The area after (or before) the one that holds the focus gets it; the
// first area when none holds it. Areas without a control that takes the
// focus are passed over. False when no area took the focus.
bool MoveFocus(const QList<QWidget *> &areas, bool backward);
// The area's own focused control, else the first visible, enabled one that
// takes the focus by keyboard; null when it has none.
QWidget *FocusTarget(QWidget *area);
// The next (or previous) control after the focused one among the areas'
// controls that take the focus by Tab, round from the last to the first;
// false when there is none.
bool MoveTab(const QList<QWidget *> &areas, bool backward);
} // namespace PaneFocus
