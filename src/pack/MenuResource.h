#pragma once

#include <QString>

class CCommandManager;
class QMenu;
class QMenuBar;
class QWidget;

// Menu resources of the bundles ("<root>/menus/<id>.xml", format in
// docs/ribbon-format.md): pop-ups with command entries, separators, nested
// pop-ups and the recent-project entries.
namespace MenuResource {

// Fills the menu bar with the pop-ups of the resource; the commands' actions
// come from the command manager, which also watches every pop-up for updates.
// False with a message on bad input; the bar then holds nothing of it.
bool load(QMenuBar *bar, unsigned id, CCommandManager &commands, QString *error = nullptr);

// The pop-up at that position of the resource, owned by owner; null with a
// message on bad input or when there is no such pop-up.
QMenu *loadPopup(QWidget *owner, unsigned id, int position, CCommandManager &commands, QString *error = nullptr);

} // namespace MenuResource
