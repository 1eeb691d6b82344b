/*
 * Builds the path from environment variables, then the user database, then /tmp; a relative path
 * is passed over at each step.
 */
#include "core/rtl/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quorvane {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // Without HOME, the password database knows the user's home.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 and a null result, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return "/tmp";
}

} // namespace

std::string GetUserDataFolder()
{
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        base = HomeFolder() + "/.local/share";
    }
    // "/data//" becomes "/data/Quorvane/", and "/" becomes "/Quorvane/".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/Quorvane/";
}

} // namespace quorvane
