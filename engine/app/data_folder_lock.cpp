#include "engine/app/data_folder_lock.h"

#include "engine/app/private_files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The holder writes its process id for the message of the next copy; a file of anything else says
// nothing about it.
std::string readHolder(int fd) {
    char buffer[24] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string id;
    for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(buffer[i])); ++i) id += buffer[i];
    return id;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    PrivateFile file = openPrivateFile(folder / FILE_NAME, O_RDWR);
    if (file.fd < 0) {
        problem_ = file.problem;
        return;
    }
    fd_ = file.fd;
    // flock belongs to the open file, not the process: it goes when the game ends however it ends.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            state_ = State::HeldByOther;
            holder_ = readHolder(fd_);
        } else {
            problem_ = std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // A full disk may refuse the id; the lock holds without it.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace engine
