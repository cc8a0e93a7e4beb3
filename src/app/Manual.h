#pragma once

#include <QString>

// The program folder, the user manual and opening documents through the desktop.

// The folder of a program file: false when the path has no folder part (no
// separator, or only the root's). Lower-cased only where file names ignore
// letter case, so the folder stays reachable elsewhere.
bool GetModuleFolder(const QString &programFile, QString &folder);
// The same for the running program.
bool GetModuleFolder(QString &folder);
// An empty text becomes the program's folder (or stays empty when that
// fails); any other text is returned unchanged.
QString GetModuleFolderIfEmpty(const QString &folder);

// Opens the document with its associated program through the prompt service.
bool ShellOpenDocument(const QString &path);

// "<folder>/Help/Torvane_Manual_kor.pdf" for Korean in any letter case,
// "..._Eng.pdf" for every other language.
QString ManualPath(const QString &programFolder, const QString &language);
// Opens the manual of the current "App.Language"; a missing file or a
// missing PDF reader shows nothing.
void OpenManual();
