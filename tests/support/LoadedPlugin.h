#pragma once

#include "project/ProjectLinks.h"

class CApplicationManager;

// The core plug-in of build/bin, loaded before the first test of a test
// program, as the program loads it, and released after the last.
namespace LoadedPlugin {
CApplicationManager &manager();
// The links of a project on the plug-in's factory "Drive", without UI providers.
ProjectLinks projectLinks();
} // namespace LoadedPlugin
