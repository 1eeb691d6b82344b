#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rtl/Streams.h"

namespace quorvane {

// Folder listings are sorted by name ignoring ASCII case (names equal in that sense
// by plain byte order), so the order never depends on the file system.

// Appends the bare names of the regular files in the folder that match the mask;
// sub-folders are neither entered nor listed. A missing folder adds nothing.
void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list);
// Appends the bare names of the folder's sub-folders that match the mask, without "." and "..".
void ListSubFolders(const std::string& folder, std::vector<std::string>& list, std::string_view mask = "*");

// Wildcards '*' (any run) and '?' (one byte), ignoring ASCII case; "*.*" matches every name.
bool MatchesMask(std::string_view name, std::string_view mask);
// Sorts in the listing order above.
void SortNames(std::vector<std::string>& names);

// The folder of the running executable, ending in "/" ("./" when it cannot be told).
std::string ProgramFolder();

bool FileExists(const std::string& path);
// True only when the path names nothing at all; a file of any kind, a folder, or a path that
// cannot be looked at (no permission on its folder) is something.
bool NothingAtPath(const std::string& path);
// Opens a regular file for reading ("rb"); nil, with the reason, for a missing or unreadable
// file and for anything that is not a regular file. A named pipe or a device is refused at
// once instead of waiting for a writer or reading without end.
std::FILE* OpenRegularFile(const std::string& path, std::string& reason);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

std::string IncludeTrailingPathDelimiter(std::string_view path);
// The part after the last '/'.
std::string ExtractFileName(std::string_view path);
// The part up to and including the last '/'.
std::string ExtractFilePath(std::string_view path);

// Replaces the file as a whole or not at all: the bytes go to a temporary file in the
// same folder, which is flushed to disk and renamed over the target. Throws
// EStreamError and leaves the old file as it was when any step fails.
void AtomicWriteFile(const std::string& path, std::span<const std::uint8_t> data);
// The same with the contents written by a callback; an exception from it is passed on.
void AtomicWriteFile(const std::string& path, const std::function<void(TStream&)>& writer);

} // namespace quorvane
