/*
 * Wraps the file system for the rest of the program: sorted folder listings by wildcard, checks on
 * what a path names, path splitting and whole-file replacement. ListFiles and ListSubFolders
 * differ only in the test they pass to ListEntries, which filters through MatchesMask and orders
 * with SortNames. Both AtomicWriteFile forms end in the callback one, which writes a locked
 * temporary file and renames it over the target. The queries report trouble through their return
 * value, while a failed write throws.
 */
#include "core/rtl/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/rtl/FileLock.h"
#include "core/rtl/TextUtils.h"

namespace quorvane {

namespace fs = std::filesystem;

namespace {

bool MatchFrom(std::string_view name, std::string_view mask)
{
    // Iterative wildcard match with one back-tracking point for the last '*'.
    std::size_t n = 0, m = 0;
    // On a mismatch the last '*' takes one more byte and matching resumes after it. For "abcbd"
    // against "a*bd" the first "b" leads to a mismatch at "c"; the star then grows to "bc" and
    // "bd" fits.
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || UpperCaseAscii(mask[m]) == UpperCaseAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

template <typename Keep>
void ListEntries(const std::string& folder, std::string_view mask, std::vector<std::string>& list, Keep keep)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    std::vector<std::string> found;
    // A folder that cannot be opened skips the loop, and an error while reading ends it with the
    // names found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // The type tests follow symbolic links, so a link to a file lists as a file and a dangling
        // one is left out.
        if (!keep(*it, typeError) || typeError) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (name != "." && name != ".." && MatchesMask(name, mask)) {
            found.push_back(std::move(name));
        }
    }
    // Only the new names are sorted; what the caller already had in list stays in front, in its
    // own order.
    SortNames(found);
    list.insert(list.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

std::string ErrnoText()
{
    return std::strerror(errno);
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    // Taken literally the mask would demand a dot and miss a name such as "README".
    if (mask == "*.*") {
        return true;
    }
    return MatchFrom(name, mask);
}

void SortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = CompareText(a, b);
        // std::sort may reorder equal elements, so the byte comparison is what makes the order of
        // "A.txt" and "a.txt" fixed.
        return c != 0 ? c < 0 : a < b;
    });
}

void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list)
{
    ListEntries(folder, mask, list,
                [](const fs::directory_entry& e, std::error_code& ec) { return e.is_regular_file(ec); });
}

void ListSubFolders(const std::string& folder, std::vector<std::string>& list, std::string_view mask)
{
    ListEntries(folder, mask, list,
                [](const fs::directory_entry& e, std::error_code& ec) { return e.is_directory(ec); });
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool NothingAtPath(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a dangling link still counts as something. ENOTDIR means
    // that a parent in the path is not a folder.
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::FILE* OpenRegularFile(const std::string& path, std::string& reason)
{
    // Without O_NONBLOCK the open of a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrnoText();
        return nullptr;
    }
    // Asked of the open descriptor, not the path, so the file checked is the file that will be
    // read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns the descriptor, and the caller's fclose closes both.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        reason = ErrnoText();
        ::close(fd);
    }
    return file;
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool ForceDirectories(const std::string& path)
{
    std::error_code ec;
    // The error is ignored because only the outcome counts: a folder that already exists, or that
    // another process makes meanwhile, is a success.
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    return out;
}

std::string ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "./";
    }
    return IncludeTrailingPathDelimiter(exe.parent_path().string());
}

std::string ExtractFileName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFilePath(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

void AtomicWriteFile(const std::string& path, std::span<const std::uint8_t> data)
{
    AtomicWriteFile(path, [&](TStream& s) { s.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size())); });
}

void AtomicWriteFile(const std::string& path, const std::function<void(TStream&)>& writer)
{
    // Kept beside the target because rename cannot move a file across file systems.
    std::string pattern = path + ".tmp-XXXXXX";
    // Locked while it is written, so that another writer's sweep of stale temporaries (a second
    // process saving beside this one) leaves it alone.
    const int lock = CreateLockedTemporary(pattern);
    if (lock < 0) {
        throw EStreamError(fmt::format("Cannot create a temporary file for \"{}\": {}", path, ErrnoText()));
    }
    const std::string temp = pattern;
    try {
        {
            // The stream opens the file a second time by name, while lock stays open only to hold
            // the lock. The inner scope closes the stream before the rename, and Sync comes first
            // so that the target's name does not pass to contents not yet flushed.
            TFileStream file(temp, TFileMode::fmOpenReadWrite);
            writer(file);
            file.Sync();
        }
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            throw EStreamError(fmt::format("Cannot replace file \"{}\": {}", path, ErrnoText()));
        }
    } catch (...) {
        // Removed while the lock is still held, then the exception goes on to the caller.
        std::remove(temp.c_str());
        ::close(lock);
        throw;
    }
    ::close(lock);
}

} // namespace quorvane
