#pragma once

#include "pellux/NameHelper.h"

#include <QString>
#include <QStringView>

namespace ProjectFile {
// The project file extension, with the dot.
inline constexpr QStringView Extension = u".vmproj";
// Characters that project, drive and item names may not contain, in this order.
inline constexpr QStringView InvalidNameChars = ItemNames::InvalidChars;
inline constexpr int MaxNameLength = ItemNames::MaxLength;
inline constexpr int MaxPathLength = 255;
} // namespace ProjectFile

// Checks names and paths and prepares the place of a new project file. A
// failed check keeps its message for the caller to show; the checks never
// show anything themselves.
class CINV_ProjectUtil
{
public:
    virtual ~CINV_ProjectUtil() = default;

    // 0 valid, 1 too long, 2 holds one of invalidChars, 3 empty or only
    // blanks (ItemNames::Check). The length is tested before the characters.
    // reserved is kept for the callers' sake.
    int CheckName(const QString &label, const QString &name, int reserved, QStringView invalidChars);
    // 0 valid, 1 longer than MaxPathLength, 3 empty.
    int CheckPathLength(const QString &label, const QString &path, int reserved);
    // 1 when the path is absolute and the file system of its nearest existing
    // folder is mounted writable; else 0 with the message set.
    int CheckDrive(const QString &path);

    QString GetMessage() const { return m_strMessage; }
    void SetMessage(const QString &text) { m_strMessage = text; }

    // Makes sure a new file can be written at fullPath, asking before an
    // existing one is replaced (it stays until the save replaces it). 1 when
    // the place is ready; 0 after the user said No or an error was shown.
    static int PrepareFile(const QString &fullPath);
    // Creates every missing level of folder, outermost first; failures of
    // single levels are ignored. 1 when the folder exists afterwards.
    static int CreateDirectories(const QString &folder);

private:
    int fail(int result, const QString &message);

    QString m_strMessage;
};
