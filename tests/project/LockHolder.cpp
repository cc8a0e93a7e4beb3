// Stands in for a second instance of the program in the lock tests.
//   lock_holder MODE PATH
// MODE hold | exclusive | exclusive-read | shared opens PATH in that sharing
// mode and prints "ready" (or "refused CAUSE"), then keeps the file open
// until a line or end of file arrives on standard input.
// MODE probe prints "lock=L other=O": what CFileLock::Lock and then
// IsLockedByOther (on a fresh lock) say about PATH from this process.
#include "framework/Exceptions.h"
#include "project/FileLock.h"
#include "project/SharedFile.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using Opener = std::function<std::unique_ptr<CSharedFile>(const QString &)>;

const std::map<std::string, Opener> &openers()
{
    static const std::map<std::string, Opener> table{
        {"hold", &CSharedFile::OpenHold},
        {"exclusive", [](const QString &p) { return CSharedFile::OpenExclusiveWrite(p, CSharedFile::openExisting); }},
        {"exclusive-read", &CSharedFile::OpenExclusiveRead},
        {"shared", &CSharedFile::OpenSharedRead},
    };
    return table;
}

int probe(const QString &path)
{
    CFileLock lock;
    const int locked = lock.Lock(path);
    lock.Unlock();
    CFileLock fresh;
    fresh.setPath(path);
    std::printf("lock=%d other=%d\n", locked, fresh.IsLockedByOther());
    return 0;
}

int holdUntilTold(const Opener &open, const QString &path)
{
    std::unique_ptr<CSharedFile> file;
    try {
        file = open(path);
        std::printf("ready\n");
    } catch (const CFileException &e) {
        std::printf("refused %d\n", static_cast<int>(e.m_cause));
    }
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s hold|exclusive|exclusive-read|shared|probe PATH\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "probe") == 0)
        return probe(path);
    const auto it = openers().find(argv[1]);
    if (it == openers().end()) {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    return holdUntilTold(it->second, path);
}
