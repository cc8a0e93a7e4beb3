/*
 * Keeps the hold on one file as an open handle, and tells whether others hold it from trial opens.
 * Lock() releases, tests and then opens, so m_file is set exactly when m_bLocked is 1.
 */
#include "project/FileLock.h"

#include "framework/Exceptions.h"
#include "project/FileStatus.h"
#include "project/SharedFile.h"

namespace {

// Whether a test open in the given mode succeeds; the file is closed again.
template<typename Open> bool opens(Open open)
{
    try {
        open();
        return true;
    } catch (const CFileException &) {
        return false;
    }
}

} // namespace

CFileLock::CFileLock() = default;

CFileLock::~CFileLock() = default;

int CFileLock::Lock(const QString &path)
{
    // With m_bLocked still 1, IsLockedByOther() would answer 0 without looking at the new path.
    Unlock();
    m_strPath = path;
    if (IsLockedByOther())
        return 0;
    try {
        m_file = CSharedFile::OpenHold(m_strPath);
    } catch (const CFileException &) {
        return 0;
    }
    m_bLocked = 1;
    return 1;
}

void CFileLock::Unlock()
{
    m_file.reset();
    m_bLocked = 0;
}

bool CFileLock::Holds(const QString &path) const
{
    return m_file && FileStatus::Of(path).sameFileAs(FileStatus::Of(*m_file));
}

int CFileLock::IsLockedByOther() const
{
    if (m_bLocked)
        return 0;
    const FileStatus status = FileStatus::Of(m_strPath);
    if (!status.exists())
        return 0;
    if (status.readOnly)
        return 1;
    // Success here means that nobody holds the file; failing here but passing the shared read
    // means a holder that admits readers.
    if (opens([this] { CSharedFile::OpenExclusiveWrite(m_strPath, CSharedFile::openExisting); }))
        return 0;
    if (opens([this] { CSharedFile::OpenSharedRead(m_strPath); }))
        return 1;
    return 0;
}
