#pragma once

// Commands that the project item carries out on every drive of the project,
// or on the drives selected in the explorer, by the numbers of the shell's
// menus and ribbon.
namespace LineCommands {
inline constexpr unsigned kReadAll = 40260;
inline constexpr unsigned kCompareAll = 40261;
inline constexpr unsigned kWriteAll = 40262;
inline constexpr unsigned kFindDrives = 40263;
} // namespace LineCommands
