#pragma once

#include <QList>

class CCommandManager;
class CUI_ClassicLayout;
class CWorkspaceState;
class QToolBar;

// Which buttons the classic layout's toolbars show: every button of the
// toolbar resource except those the user hid, kept in the workspace section.
namespace ToolbarButtons {

// The command IDs of the resource's buttons, in order, without separators.
QList<unsigned> resourceButtons(unsigned toolBarId, CCommandManager &commands);

// Fills the toolbar from its resource again and leaves out the hidden
// commands; separators that would stand first, last or twice go too.
void apply(QToolBar &bar, unsigned toolBarId, CCommandManager &commands, const QList<unsigned> &hidden);

// Applies what the workspace section holds to every toolbar of the classic layout.
void applyStored(const CUI_ClassicLayout &classic, CCommandManager &commands, const CWorkspaceState &state);

} // namespace ToolbarButtons
