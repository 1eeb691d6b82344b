#pragma once

// Advisory locks on whole files (flock): a lock is held by one open file of one process and
// given up when it is unlocked, closed, or the process ends in any way, so a killed holder never
// leaves a lock behind. Programs the process starts do not inherit it.

#include <string>

namespace quorvane {

class TFileLock {
public:
    enum class tResult {
        Locked,
        // Another open file holds it: another process, or another lock of this one.
        HeldElsewhere,
        // The file could not be opened or created (a folder that cannot be written).
        CannotOpen
    };

    TFileLock() = default;
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Locks the file, created empty when missing, without waiting for another holder. The file
    // itself is never written.
    tResult TryLock(const std::string& path);
    void Unlock();
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Creates a new file from a mkstemp pattern ("name.tmp-XXXXXX", the Xs replaced by the name
// made) and locks it for as long as the descriptor returned is open; -1 with errno when no file
// could be made. The file found under the name is the one locked: a sweep that removed it in the
// moment before the lock is met by making another.
int CreateLockedTemporary(std::string& pattern);

// Removes the file unless an open file holds its lock; true when it is gone.
bool RemoveUnlessLocked(const std::string& path);

} // namespace quorvane
