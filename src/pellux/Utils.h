#pragma once

// Pellux's string loading is the framework's string table.
#include "framework/StringTable.h"
