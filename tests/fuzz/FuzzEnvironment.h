#pragma once

#include <QString>

class CApplicationManager;

// What the harnesses share: a private folder per process, a Qt application
// that stays quiet and keeps its settings away from the user's, and the core
// plug-in loaded once.
namespace FuzzEnvironment {
// On tmpfs when there is one; several workers get one each.
const QString &folder();
// Offscreen, settings and runtime files below folder(), every message
// dropped (writing them would cost more than the parsing), the English bundle.
void startApplication();
// After startApplication: the plug-in of this build's bin folder, whose items
// the factory then creates.
CApplicationManager &loadPlugin();
} // namespace FuzzEnvironment
