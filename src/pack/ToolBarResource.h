#pragma once

#include <QString>

class CCommandManager;
class QToolBar;

// Toolbar resources of the bundles ("<root>/toolbars/<id>.xml"): command
// buttons and separators in order.
namespace ToolBarResource {

// Appends the resource's buttons to the toolbar; false with a message on bad
// input, and the toolbar then gains nothing.
bool load(QToolBar *bar, unsigned id, CCommandManager &commands, QString *error = nullptr);

} // namespace ToolBarResource
