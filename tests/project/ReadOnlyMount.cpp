/*
 * Makes a folder refuse new files, through a read-only bind mount for root and through permissions
 * for other users, and undoes this on destruction. The constructor sets m_path after a probe file
 * could not be created, so the observed effect decides and not the results of the calls.
 */
#include "ReadOnlyMount.h"

#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Mounts made afterwards stay inside this process.
bool privateMountNamespace()
{
    // Runs once per process. The new namespace must come first; changing the propagation before it
    // would alter the namespace shared with other processes.
    static const bool done = ::unshare(CLONE_NEWNS) == 0
                             && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}

bool bindReadOnly(const QByteArray &folder)
{
    if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    // A plain bind takes no read-only flag, so a remount sets it. If that fails, the writable bind
    // is taken off again.
    if (::mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return true;
    ::umount2(folder.constData(), MNT_DETACH);
    return false;
}

bool canCreateFileIn(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace

ReadOnlyMount::ReadOnlyMount(const QString &folder) : m_folder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    const QByteArray name = QFile::encodeName(folder);
    if (::geteuid() == 0) {
        m_mounted = privateMountNamespace() && bindReadOnly(name);
    } else {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    if (!canCreateFileIn(folder))
        m_path = folder;
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    else
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
