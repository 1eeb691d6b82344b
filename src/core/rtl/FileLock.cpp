#include "core/rtl/FileLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// Whether the path still names the file open as fd.
bool NamesOpenFile(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

} // namespace

TFileLock::~TFileLock()
{
    Unlock();
}

TFileLock::tResult TFileLock::TryLock(const std::string& path)
{
    Unlock();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return tResult::CannotOpen;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        // A file system without locks cannot tell; the game then runs as it did without them.
        return held ? tResult::HeldElsewhere : tResult::CannotOpen;
    }
    fd_ = fd;
    return tResult::Locked;
}

void TFileLock::Unlock()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

int CreateLockedTemporary(std::string& pattern)
{
    const std::string unfilled = pattern;
    for (int attempt = 0; attempt < 100; ++attempt) {
        pattern = unfilled;
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Waits only for a sweep that found the new file in the moment before this lock. On a
        // file system without locks the file is written unlocked, as it was before them.
        if (::flock(fd, LOCK_EX) != 0 || NamesOpenFile(pattern, fd))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool RemoveUnlessLocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(path, fd))
        removed = std::remove(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace quorvane
