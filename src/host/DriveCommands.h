#pragma once

// Commands that the current drive carries out itself, by the numbers of the
// shell's menus and ribbon.
namespace DriveCommands {
inline constexpr unsigned kConnect = 40190;
inline constexpr unsigned kDisconnect = 40191;
inline constexpr unsigned kRead = 40192;
inline constexpr unsigned kWrite = 40193;
inline constexpr unsigned kSettings = 40194;
} // namespace DriveCommands
