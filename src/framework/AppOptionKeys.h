#pragma once

#include <QString>

// Every option of the program: its key in the profile, its type and the one
// value it has while the profile holds none. Read and written through
// CAppOptions::Get and CAppOptions::Set.
namespace Opt {

template<typename T> struct Key
{
    QString name;
    T defaultValue;
};

using Number = Key<quint32>;
using Text = Key<QString>;

inline constexpr quint32 kUIStyleClassic = 1;
inline constexpr quint32 kUIStyleRibbon = 2;

inline const Text kLanguage{QStringLiteral("App.Language"), QStringLiteral("English")};
// Empty: no change of language is pending.
inline const Text kSetLanguage{QStringLiteral("App.SetLanguage"), QString()};
// Misspelt, but stored profiles hold it under this name.
inline const Number kRibbonRes{QStringLiteral("App.RibbionRes"), 1136};
// Entries of the recent-project list; 0, or negative as a signed number: no list.
inline const Number kMru{QStringLiteral("App.MRU"), 4};
// 1: reopen the most recent project at start.
inline const Number kOpenRecent{QStringLiteral("App.OpenRecent"), 0};
// Empty or relative: below the user's documents folder.
inline const Text kDirectory{QStringLiteral("App.Directory"), QString()};
inline const Text kModel{QStringLiteral("App.Model"), QStringLiteral("K240")};
inline const Text kVersion{QStringLiteral("App.Version"), QStringLiteral("1.6")};
// Any value other than classic or ribbon shows the ribbon.
inline const Number kUIStyle{QStringLiteral("App.UIStyle"), kUIStyleRibbon};
// Bytes the project history may take in the project file before its oldest saves are folded.
inline const Number kHistoryLimit{QStringLiteral("App.HistoryLimit"), 5 * 1024 * 1024};
inline const Text kTheme{QStringLiteral("App.Theme"), QStringLiteral("Blue")};

} // namespace Opt
