#pragma once

#include <QString>

// Every option key of the program with its default. Where two readers use
// different defaults, both are named.
namespace Opt {

inline const QString kLanguage = QStringLiteral("App.Language");
inline const QString kLanguageDefault = QStringLiteral("English");
// Default: the current "App.Language".
inline const QString kSetLanguage = QStringLiteral("App.SetLanguage");
inline const QString kRibbonRes = QStringLiteral("App.RibbionRes");
inline constexpr quint32 kRibbonResDefault = 1136;
inline const QString kMru = QStringLiteral("App.MRU");
inline constexpr quint32 kMruStartupDefault = 0;
inline constexpr quint32 kMruOptionsPageDefault = 4;
inline const QString kOpenRecent = QStringLiteral("App.OpenRecent");
inline constexpr quint32 kOpenRecentDefault = 0;
inline const QString kDirectory = QStringLiteral("App.Directory");
inline const QString kDirectoryDialogDefault = QString();
inline const QString kDirectoryOptionsPageDefault = QStringLiteral("Project");
inline const QString kModel = QStringLiteral("App.Model");
inline const QString kModelDefault = QStringLiteral("K240");
inline const QString kVersion = QStringLiteral("App.Version");
inline const QString kVersionDefault = QStringLiteral("1.6");
inline const QString kUIStyle = QStringLiteral("App.UIStyle");
inline constexpr quint32 kUIStyleClassic = 1;
inline constexpr quint32 kUIStyleRibbon = 2;
inline constexpr quint32 kUIStyleDefault = kUIStyleRibbon;
inline const QString kTheme = QStringLiteral("App.Theme");
inline const QString kThemeDefault = QStringLiteral("Blue");

} // namespace Opt
