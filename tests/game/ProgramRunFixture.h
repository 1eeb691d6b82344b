#pragma once

// The real game started as its own process, from a copy in a temporary folder with the built
// content pack beside it, and the display servers of a test's own that it can run on.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvane::fixtures {

namespace fs = std::filesystem;

// The leak check of a game run on the sanitizers. Its scan of the threads' dynamic TLS reads a
// stale slot that the GL driver's threads leave and stops the checker at exit ("Tracer caught
// signal 11"), so it goes without: the allocations that the C library's loader and SDL keep only
// there are named instead, with the one of SDL's session-bus connection on X11 that it leaves at
// every exit. The game's own leaks are reported as before.
inline std::string LeakSuppressions()
{
    const fs::path file = fs::temp_directory_path() / "quorvane-x11-leaks.supp";
    std::ofstream(file) << "leak:libdbus-1.so\nleak:libSDL2\nleak:_dl_map_object_deps\nleak:add_to_global_resize\n"
                           "leak:_dlerror_run\nleak:_dl_exception_create\n";
    return "use_tls=0:print_suppressions=0:suppressions=" + file.string();
}

// The real game, started as its own process from a copy in a temporary folder with the built
// content pack beside it, on SDL's offscreen video driver and without a sound card.
class ProgramRunFixture : public ::testing::Test {
protected:
    TempFolder tempFolder{"run"};
    fs::path root = tempFolder.path;
    fs::path userData;

    void SetUp() override
    {
        fs::create_directories(root / "game");
        userData = root / "user";
        fs::copy_file(fs::path(QV_BUILD_DIR) / "quorvane", root / "game" / "quorvane");
        fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", root / "game" / "DATA");
    }

    // The variables the game is started with besides the inherited ones; an empty value
    // leaves the variable out.
    using TEnvironment = std::map<std::string, std::string>;

    static TEnvironment Offscreen() { return {{"SDL_VIDEODRIVER", "offscreen"}}; }

    // Where the next game started writes its error output; a second game beside the first is
    // given a file of its own.
    std::string errorsName = "stderr.txt";
    fs::path ErrorsPath() const { return root / errorsName; }

    std::string Errors() const
    {
        std::ifstream in(ErrorsPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    pid_t Start(const TEnvironment& chosen = Offscreen(), const std::vector<std::string>& arguments = {})
    {
        TEnvironment all = chosen;
        all["XDG_DATA_HOME"] = userData.string();
        all.try_emplace("SDL_AUDIODRIVER", "dummy");
        all.try_emplace("LSAN_OPTIONS", LeakSuppressions());
        for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
            all.try_emplace(name, "");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!all.contains(entry.substr(0, entry.find('='))))
                env.push_back(entry);
        }
        for (const auto& [name, value] : all)
            if (!value.empty())
                env.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        // Started from another folder: the game must find DATA beside its executable.
        const std::string program = (root / "game" / "quorvane").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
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

// A display server of the test's own, on the first free display number.
class TVirtualDisplay {
public:
    // The screen's size is the one a full-screen game takes.
    explicit TVirtualDisplay(const std::string& screen = "1280x1024x24")
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string displayFd = std::to_string(fds[1]);
        // Without -noreset the server resets whenever its last client leaves, and drops the
        // connections still being set up then: a game or test connecting just as the one
        // before ends would find no display.
        std::vector<const char*> argv{"Xvfb",    "-displayfd", displayFd.c_str(), "-nolisten", "tcp", "-noreset",
                                      "-screen", "0",          screen.c_str(),    nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
            server_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (server_ != 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~TVirtualDisplay() { Stop(); }
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    // ":n", or empty when no server could be started.
    const std::string& Name() const { return name_; }

    // Ends the server, and with it every connection to it.
    void Stop()
    {
        if (server_ == 0)
            return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        server_ = 0;
    }

private:
    pid_t server_ = 0;
    std::string name_;
};

// A window listed by the server may be gone by the time it is asked about (the splash closes
// while the game starts); Xlib's own handler would end the test process for that.
inline int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The game's top-level window once it is shown, which is when its start-up is done and the
// menu music plays.
inline std::optional<Window> WaitForShownGameWindow(Display* display, std::chrono::seconds limit)
{
    XSetErrorHandler(IgnoreXError);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Window rootWindow = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(display, DefaultRootWindow(display), &rootWindow, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name && std::string(name) == "Quorvane" &&
                    XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            XFree(children);
        }
        if (found)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

} // namespace quorvane::fixtures
