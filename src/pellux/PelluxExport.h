#pragma once

// Classes of the Pellux library are seen by the program and by the plug-in;
// their type information must be shared for run-time type checks.
#define PELLUX_EXPORT __attribute__((visibility("default")))
