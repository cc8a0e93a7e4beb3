#pragma once

#include <sys/types.h>

// The system calls through which the file layer (FileIo) creates, writes,
// syncs, renames and closes files. The program uses the system's own; a test
// installs calls that fail at a chosen point to show that no failure loses
// a file.
class IFileSystemCalls
{
public:
    virtual ~IFileSystemCalls() = default;
    virtual int open(const char *path, int flags, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void *data, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int rename(const char *from, const char *to) = 0;
    virtual int close(int fd) = 0;
};

namespace FileIo {
// Null restores the system's own calls; the caller keeps ownership.
void InstallSystemCalls(IFileSystemCalls *calls);
} // namespace FileIo
