#pragma once

class IAppImpl;

// The explorer's 16 x 16 images of the plug-in's item types, drawn at run
// time in one flat style. Drawing needs a GUI application, so this runs when
// the panes are made, never while the plug-in is loaded.
namespace ItemIcons {
void Register(IAppImpl &services);
} // namespace ItemIcons
