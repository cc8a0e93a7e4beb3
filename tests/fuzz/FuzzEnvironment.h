#pragma once

#include <QString>

class CApplicationManager;

// What the harnesses on the real plug-in share: a Qt application that stays
// quiet and keeps its settings away from the user's, and the plug-in loaded
// once.
namespace FuzzEnvironment {
// Offscreen, settings, runtime and home folders below FuzzFolder::path(), every message
// dropped (writing them would cost more than the parsing), the English bundle.
void startApplication();
// After startApplication: the plug-in of this build's bin folder, whose items
// the factory then creates.
CApplicationManager &loadPlugin();
} // namespace FuzzEnvironment
