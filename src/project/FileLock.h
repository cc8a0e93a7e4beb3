#pragma once

#include <QString>

#include <memory>

class CSharedFile;

// Holds the open project file so that other programs may read it but not
// write it. A second instance that finds the file held reads it without the
// lock, so its own saves fail instead of overwriting ours unnoticed.
class CFileLock
{
public:
    CFileLock();
    virtual ~CFileLock();

    CFileLock(const CFileLock &) = delete;
    CFileLock &operator=(const CFileLock &) = delete;

    // Points the lock at path and holds the file if it exists, is not
    // read-only and nobody else holds it. 1 when held, else 0.
    int Lock(const QString &path);
    void Unlock();
    // 1 when someone else holds the file and lets others read it (or it is
    // read-only); 0 when it is free, missing, held by this lock, or opened
    // exclusively elsewhere.
    int IsLockedByOther() const;
    // 1 when another open of the file, in this process or another, holds a
    // lock on it; a read-only file or folder alone does not count.
    static int IsHeldElsewhere(const QString &path);

    // True while this lock holds path's file, under whichever name.
    bool Holds(const QString &path) const;
    // The open file while the lock is held, else null.
    CSharedFile *heldFile() const { return m_file.get(); }

    int isLocked() const { return m_bLocked; }
    const QString &path() const { return m_strPath; }
    void setPath(const QString &path) { m_strPath = path; }

private:
    std::unique_ptr<CSharedFile> m_file; // the open handle while the lock is held
    int m_bLocked = 0;
    QString m_strPath;
};
