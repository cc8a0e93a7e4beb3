#pragma once

// Interfaces shared between the program and the core plug-in. Their type
// information must be visible across the library boundary for run-time type
// checks (event payload kinds, the plug-in's factory class).
#define TORVANE_CONTRACT __attribute__((visibility("default")))

// Name of the core plug-in's factory, looked up exactly (case-sensitive).
inline constexpr char16_t kDriveFactoryName[] = u"Drive";
// Type key by which drive items are recognised.
inline constexpr char16_t kDriveTypeKey[] = u"DRIVE#{69D29A1B-8D17-4E1D-BB8B-AE24F55C67A6}";
