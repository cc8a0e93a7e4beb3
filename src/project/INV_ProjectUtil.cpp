/*
 * Checks names, paths and drives for a new project file and gets its place on disk ready. The
 * member checks share one message, cleared at the start of each and set again only on failure, so
 * a caller reads it right after the check that failed. The static preparation steps keep no state:
 * they create the folders, ask before replacing a file and show their errors themselves.
 */
#include "project/INV_ProjectUtil.h"

#include "framework/Exceptions.h"
#include "framework/PromptService.h"
#include "pellux/Utils.h"
#include "project/FileIo.h"
#include "project/FileStatus.h"
#include "project/SharedFile.h"
#include "resource.h"

#include <QDir>
#include <QFileInfo>

#include <QStorageInfo>

#include <system_error>

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}

QString tooLong(const QString &label, int limit)
{
    // Both values go into one arg call, so a label that itself contains "%2" is not filled in by
    // mistake.
    return Utils::LoadStringW(IDS_NAME_TOO_LONG).arg(label, QString::number(limit));
}

#ifdef Q_OS_WIN
bool isWritableDrive(const QString &path)
{
    // Only paths that begin with a drive letter and a colon get through; a network path such as
    // \\server\share is refused here.
    if (path.size() < 2 || !path.at(0).isLetter() || path.at(1) != u':')
        return false;
    const QFileInfo root(path.left(2) + u'\\');
    return root.exists() && root.isWritable();
}
#else
// The folder that the path names, or the nearest one above it that exists.
QString nearestExisting(QString path)
{
    // With only /home/a present, /home/a/new/x.vmproj is cut to /home/a/new and then to /home/a.
    // The test for "/" ends the loop at the top.
    while (!FileStatus::Of(path).exists() && path != u"/")
        path = QFileInfo(path).path();
    return path;
}

bool isWritableDrive(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QStorageInfo volume(nearestExisting(QDir::cleanPath(path)));
    return volume.isValid() && !volume.isReadOnly();
}
#endif

// The system's text for the error; a refused lock reads as the framework's
// sharing violation, as the system's "try again" text would mislead.
QString errorText(const CFileException &e)
{
    if (e.m_cause == CFileException::sharingViolation)
        return e.GetErrorMessage();
    return QString::fromStdString(std::system_category().message(static_cast<int>(e.m_lOsError)));
}

// 1 to go on, 0 when the user keeps the existing file.
int askToReplace(const QString &fullPath)
{
    try {
        // The opened file is not used: success just shows that there is a file to ask about.
        CSharedFile::OpenExclusiveWrite(fullPath, CSharedFile::openExisting);
    } catch (const CFileException &) {
        return 1; // missing or held: the create below decides
    }
    const QString question = Utils::LoadStringW(IDS_FILE_REPLACE_QUESTION).arg(fullPath);
    return Prompt::messageBox(question, IPromptService::YesNo, IPromptService::Question) == IPromptService::IdYes;
}

} // namespace

int CINV_ProjectUtil::fail(int result, const QString &message)
{
    m_strMessage = message;
    return result;
}

int CINV_ProjectUtil::CheckName(const QString &label, const QString &name, int, QStringView invalidChars)
{
    m_strMessage.clear();
    switch (ItemNames::Check(name, invalidChars)) {
    case ItemNames::Fault::Empty:
        return fail(3, Utils::LoadStringW(IDS_NAME_EMPTY));
    case ItemNames::Fault::TooLong:
        return fail(1, tooLong(label, ProjectFile::MaxNameLength));
    case ItemNames::Fault::InvalidChar:
        return fail(2, Utils::LoadStringW(IDS_NAME_INVALID_CHARS).arg(label, invalidChars.toString()));
    // Shares code 2 with the forbidden characters; only the message tells the two apart.
    case ItemNames::Fault::ControlChar:
        return fail(2, Utils::LoadStringW(IDS_NAME_CONTROL_CHARS).arg(label));
    case ItemNames::Fault::None:
        break;
    }
    return 0;
}

int CINV_ProjectUtil::CheckPathLength(const QString &label, const QString &path, int)
{
    m_strMessage.clear();
    if (path.isEmpty())
        return fail(3, Utils::LoadStringW(IDS_NAME_EMPTY));
    // A path of exactly 255 UTF-16 units passes, one of 256 fails.
    if (path.size() > ProjectFile::MaxPathLength)
        return fail(1, tooLong(label, ProjectFile::MaxPathLength));
    return 0;
}

int CINV_ProjectUtil::CheckDrive(const QString &path)
{
    m_strMessage.clear();
    if (isWritableDrive(path))
        return 1;
    // Here 0 is the failure, while in the two checks above 0 means valid.
    return fail(0, Utils::LoadStringW(IDS_DRIVE_NOT_WRITABLE));
}

int CINV_ProjectUtil::PrepareFile(const QString &fullPath)
{
    qsizetype end = fullPath.size();
    while (end > 0 && !isSeparator(fullPath.at(end - 1)))
        --end;
    // For /a/b.vmproj the scan stops at 3 and the folder is /a. At 0 there is no folder, and at 1
    // just the root, so nothing needs creating.
    if (end > 1)
        CreateDirectories(fullPath.left(end - 1));
    if (!askToReplace(fullPath))
        return 0;
    // An existing file stays until the new project's save replaces it, so a
    // creation that fails afterwards loses nothing.
    try {
        FileIo::CheckReplaceable(fullPath);
    } catch (const CFileException &e) {
        Prompt::messageBox(errorText(e), IPromptService::Ok, IPromptService::Warning);
        return 0;
    }
    return 1;
}

int CINV_ProjectUtil::CreateDirectories(const QString &folder)
{
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    // The one separator put back lets the loop reach the last level too: /a/b// becomes /a/b/,
    // which makes /a/ and then /a/b/.
    const QString path = folder.left(end) + QDir::separator();
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (isSeparator(path.at(i)))
            QDir().mkdir(path.left(i + 1));
    }
    return QFileInfo(path).isDir() ? 1 : 0;
}
