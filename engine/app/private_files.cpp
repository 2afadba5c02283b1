/*
 * Creates and checks the folders and files that hold the player's data, so that they belong to
 * this user and others cannot write to them. Folders are made first and then judged by
 * privateFolderProblem(). Files are opened first and judged through the descriptor; an entry that
 * fails is renamed by moveAside() and the open is tried once more. Several functions report
 * through errno, so callers copy it before making any other call.
 */
#include "engine/app/private_files.h"

#include "engine/core/printable.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

PrivateFileError::PrivateFileError(const std::string& message) : std::runtime_error(printable(message)) {}

// Builds the path up one part at a time: for "/a/b" it skips "/", then makes "/a" and "/a/b".
// Folders that already exist keep their mode.
bool makePrivateDirectories(const fs::path& path) {
    if (path.empty()) return false;
    fs::path partial;
    for (const fs::path& part : path) {
        partial /= part;
        // The root is there; some systems (emscripten's) answer EINVAL rather than EEXIST.
        if (partial == partial.root_path()) continue;
        // EEXIST is also the answer when a plain file has the name, so the stat after the loop
        // decides whether the result is a folder.
        if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        // The stat succeeded and left no error behind, so one is set for the caller's strerror().
        errno = ENOTDIR;
        return false;
    }
    return true;
}

std::string privateFolderProblem(const fs::path& folder) {
    struct stat info {};
    // The folder may be a link the player made (a data folder on another disk); what it points to
    // is what must be private.
    if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "it is not a folder";
    if (info.st_uid != ::geteuid()) return fmt::format("it belongs to another user (uid {})", info.st_uid);
    // A group-writable folder is fine when the group is the player's own (one group per user).
    const bool othersWrite = (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && info.st_gid != ::getegid());
    // Mode 0775 with the player's own group passes, while 0777 is refused. The 07777 mask drops
    // the file-type bits from the number shown.
    if (othersWrite) return fmt::format("other users may write to it (mode {:04o})", info.st_mode & 07777);
    return {};
}

void preparePrivateFolder(const fs::path& folder) {
    if (!makePrivateDirectories(folder)) {
        // Copied first, because building the message may change errno.
        const int error = errno;
        throw PrivateFileError(fmt::format("cannot create the folder {}: {}", folder.string(), std::strerror(error)));
    }
    if (std::string problem = privateFolderProblem(folder); !problem.empty())
        throw PrivateFileError(fmt::format("cannot use the folder {}: {}", folder.string(), problem));
}

namespace {

std::string describeEntry(const struct stat& info) {
    // Matches only for data from lstat; stat and fstat never report a link.
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (info.st_uid != ::geteuid()) return fmt::format("it belongs to another user (uid {})", info.st_uid);
    return {};
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    // The stamp is 16 characters and a terminator, so 32 bytes are enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

std::string privateFileProblem(const fs::path& path) {
    struct stat info {};
    // Any lstat failure counts as nothing in the way, not just a missing entry.
    if (::lstat(path.c_str(), &info) != 0) return {};
    return describeEntry(info);
}

fs::path asideName(const fs::path& path) {
    const std::string base = path.string() + ".unusable-" + utcStamp();
    fs::path aside = base;
    struct stat info {};
    // lstat rather than stat, so a dangling link also counts as a taken name.
    for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

fs::path moveAside(const fs::path& path) {
    const fs::path aside = asideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        throw PrivateFileError(fmt::format("cannot move {} aside: {}", path.string(), std::strerror(error)));
    }
    return aside;
}

PrivateFile openPrivateFile(const fs::path& path, int access) {
    PrivateFile result;
    // Non-blocking, so that a FIFO in the file's place cannot hang the game before it is refused.
    const int flags = access | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    // The first pass may find an unusable entry and move it aside; the second then creates a fresh
    // file under the freed name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
        struct stat info {};
        std::string problem;
        if (fd < 0) {
            const int error = errno;
            // ELOOP is O_NOFOLLOW meeting a link; anything else is not about what is in the way.
            if (error != ELOOP && error != ENXIO && error != EISDIR) {
                result.problem = std::strerror(error);
                result.error = error;
                return result;
            }
            // There is no descriptor to examine, so the entry is looked up by name. When that
            // shows nothing wrong, the open's own error is used: an empty problem would be read as
            // success below.
            struct stat entry {};
            problem = ::lstat(path.c_str(), &entry) == 0 ? describeEntry(entry) : std::strerror(error);
            if (problem.empty()) problem = std::strerror(error);
        } else if (::fstat(fd, &info) != 0) {
            problem = std::strerror(errno);
        } else {
            // Judges the file actually opened, so replacing the name afterwards does not change
            // the answer.
            problem = describeEntry(info);
        }
        if (problem.empty()) {
            // Keeps the owner's bits only: 0644 becomes 0600, and 0600 needs no fchmod.
            const mode_t wanted = info.st_mode & S_IRWXU;
            if ((info.st_mode & 07777) != wanted && ::fchmod(fd, wanted) != 0) {
                result.problem = std::string("cannot make it private: ") + std::strerror(errno);
                ::close(fd);
                return result;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // The caller now owns the descriptor and must close it; PrivateFile has no destructor
            // that does.
            result.fd = fd;
            return result;
        }
        if (fd >= 0) ::close(fd);
        // A second unusable entry ends the attempt. movedAside stays set, so the caller can still
        // log the first move.
        if (attempt > 0 || !result.movedAside.empty()) {
            result.problem = problem;
            return result;
        }
        try {
            result.movedAside = moveAside(path);
            result.asideReason = problem;
        } catch (const PrivateFileError&) {
            // Reports why the entry was unusable, not why the rename failed.
            result.problem = problem;
            return result;
        }
    }
    return result;
}

} // namespace engine
