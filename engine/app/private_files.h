#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// A folder or file of the player's data that cannot be used safely.
class PrivateFileError : public std::runtime_error {
public:
    explicit PrivateFileError(const std::string& message);
};

// mkdir -p with owner-only permissions on every folder it makes. False (errno set) when a part
// cannot be made or the path is not a folder.
bool makePrivateDirectories(const std::filesystem::path& path);

// Why an existing folder cannot hold the player's data (not a folder, another user's, or one that
// other users may write to, so they could swap our files); empty when it can.
std::string privateFolderProblem(const std::filesystem::path& folder);

// Makes the folder (owner-only) if needed, then checks it; throws PrivateFileError naming the
// folder and the reason.
void preparePrivateFolder(const std::filesystem::path& folder);

// Why the entry at `path`, looked at without following a link, cannot be one of our files: a
// symbolic link, not a regular file, or another user's. Empty when it is usable or absent.
std::string privateFileProblem(const std::filesystem::path& path);

// The name `path` would be moved aside to: "<path>.unusable-YYYYMMDDTHHMMSSZ", with -2, -3, …
// when that is taken.
std::filesystem::path asideName(const std::filesystem::path& path);

// Renames the entry at `path` (a link itself, never what it points to) to asideName(path) and
// returns the new name; throws PrivateFileError when it cannot.
std::filesystem::path moveAside(const std::filesystem::path& path);

struct PrivateFile {
    int fd = -1;                     // open, or -1 when the file cannot be opened at all
    std::string problem;             // why not, when fd is -1
    int error = 0;                   // and the errno of the failed open, if that was it
    std::filesystem::path movedAside;  // where an unusable entry in its place went, if one was there
    std::string asideReason;         // and why it could not be used ("it is a symbolic link")
};

// Opens `path` for `access` (O_WRONLY or O_RDWR, optionally O_APPEND) without following a link,
// creating it 0600. The opened file must be a regular file of
// ours; its mode is made owner-only. A link, a folder, a device or another user's file in its
// place is moved aside and a fresh file made; the caller logs `movedAside`.
PrivateFile openPrivateFile(const std::filesystem::path& path, int access);

} // namespace engine
