#pragma once

#include <QStringList>

class QDialog;
class QWidget;

namespace KeyboardReach {
// The input widgets of a shown window that Tab never reaches (no tab focus,
// or outside the focus chain), by class and name.
QStringList UnreachableByTab(QWidget &window);
// Escape sent to the focus widget of a shown modal dialog closes it
// without accepting it.
bool EscapeCancels(QDialog &dialog);
// The controls of a shown window that a screen reader would announce without
// a name: every visible, focusable element of its accessible tree (item view
// cells too) whose name is empty, each by role and the path of names above it.
QStringList UnnamedFocusable(QWidget &window);
} // namespace KeyboardReach
