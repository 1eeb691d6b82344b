#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/rtl/FileLock.h"
#include "support/TempFolder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A lock is held by one open file: a second one, in this process or another, is refused until
// the holder lets go or ends.
TEST(FileLock, OneHolderAtATimeUntilItLetsGoOrEnds)
{
    const fixtures::TempFolder folder("lock");
    const std::string path = folder / "game.lock";
    TFileLock first;
    ASSERT_EQ(first.TryLock(path), TFileLock::tResult::Locked);
    TFileLock second;
    EXPECT_EQ(second.TryLock(path), TFileLock::tResult::HeldElsewhere);
    EXPECT_FALSE(second.Locked());
    first.Unlock();
    EXPECT_EQ(second.TryLock(path), TFileLock::tResult::Locked);
    second.Unlock();

    // A holder killed without a word leaves no lock behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TFileLock held;
        const char done = held.TryLock(path) == TFileLock::tResult::Locked ? 'y' : 'n';
        (void)::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ASSERT_EQ(done, 'y');
    EXPECT_EQ(second.TryLock(path), TFileLock::tResult::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(second.TryLock(path), TFileLock::tResult::Locked);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_EQ(TFileLock().TryLock(folder / "missing/game.lock"), TFileLock::tResult::CannotOpen);
}

// A temporary being written is locked by its writer; a sweep removes only one nobody holds.
TEST(FileLock, TheSweepRemovesOnlyTemporariesNobodyHolds)
{
    const fixtures::TempFolder folder("lock");
    std::string written = folder / "save01.dat.tmp-XXXXXX";
    const int writer = CreateLockedTemporary(written);
    ASSERT_GE(writer, 0);
    EXPECT_NE(written.find("save01.dat.tmp-"), std::string::npos);
    EXPECT_EQ(written.find("XXXXXX"), std::string::npos);
    const std::string stale = folder / "save01.dat.tmp-Ab12Cd";
    std::ofstream(stale) << "left by a killed save";

    EXPECT_FALSE(RemoveUnlessLocked(written));
    EXPECT_TRUE(fs::exists(written));
    EXPECT_TRUE(RemoveUnlessLocked(stale));
    EXPECT_FALSE(fs::exists(stale));
    ::close(writer);
    EXPECT_TRUE(RemoveUnlessLocked(written));
    EXPECT_FALSE(RemoveUnlessLocked(folder / "missing"));
}

} // namespace
} // namespace quorvane
