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
    static const bool done = ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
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

ReadOnlyMount::ReadOnlyMount(const QString &folder)
    : m_folder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    const QByteArray name = QFile::encodeName(folder);
    if (::geteuid() == 0) {
        m_mounted = privateMountNamespace()
            && ::mount("torvane-test", name.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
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
