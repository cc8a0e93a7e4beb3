#pragma once

#include <QList>

class QWidget;

// F6 and Shift+F6: the keyboard focus goes round the window's areas (the
// explorer, the active document, the other panes), since Tab stays inside
// the area it is in.
namespace PaneFocus {
// The area after (or before) the one that holds the focus gets it; the
// first area when none holds it. Areas without a control that takes the
// focus are passed over. False when no area took the focus.
bool MoveFocus(const QList<QWidget *> &areas, bool backward);
// The area's own focused control, else the first visible, enabled one that
// takes the focus by keyboard; null when it has none.
QWidget *FocusTarget(QWidget *area);
} // namespace PaneFocus
