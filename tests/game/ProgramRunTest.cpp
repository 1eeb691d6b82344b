#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The real game, started as its own process from a copy in a temporary folder with the built
// content pack beside it, on SDL's offscreen video driver and without a sound card.
class ProgramRun : public ::testing::Test {
protected:
    quorvane::fixtures::TempFolder tempFolder{"run"};
    fs::path root = tempFolder.path;
    fs::path userData;

    void SetUp() override
    {
        fs::create_directories(root / "game");
        userData = root / "user";
        fs::copy_file(fs::path(QV_BUILD_DIR) / "quorvane", root / "game" / "quorvane");
        fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", root / "game" / "DATA");
    }

    pid_t Start()
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
                entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_DATA_HOME=" + userData.string());
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        // Started from another folder: the game must find DATA beside its executable.
        const std::string program = (root / "game" / "quorvane").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The exit status, or -1 when the process had to be killed.
    static int WaitFor(pid_t pid, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
};

TEST_F(ProgramRun, RunsFramesAndClosesCleanlyOnRequest)
{
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the game ended on its own";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0);
    EXPECT_TRUE(fs::exists(userData / "Quorvane" / "settings.dat"));
}

} // namespace
