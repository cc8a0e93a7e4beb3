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
} // namespace KeyboardReach
