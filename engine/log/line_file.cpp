#include "engine/log/line_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

PrivateFile LineFile::open(const std::filesystem::path& path) {
    close();
    path_ = path;
    PrivateFile file = openPrivateFile(path, O_RDWR | O_APPEND);
    fd_ = file.fd;
    return file;
}

void LineFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void LineFile::rotate() {
    // A rename that fails leaves the line in the current file: too big beats lost.
    if (::rename(path_.c_str(), oldFile(path_).c_str()) != 0) return;
    PrivateFile fresh = openPrivateFile(path_, O_RDWR | O_APPEND);
    if (fresh.fd < 0) return;
    ::close(fd_);
    fd_ = fresh.fd;
}

std::string LineFile::append(std::string_view line) {
    if (fd_ < 0) return "the file is not open";
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return std::strerror(errno);
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > 0 && size + line.size() > rotateBytes_) {
        rotate();
        if (::fstat(fd_, &info) != 0) return std::strerror(errno);
        size = static_cast<std::uint64_t>(info.st_size);
    }
    std::string whole;
    char last = '\n';
    if (size > 0 && ::pread(fd_, &last, 1, static_cast<off_t>(size - 1)) != 1) last = '\n';
    if (last != '\n') whole += '\n';
    whole += line;

    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
        // Take back the part that went in, so no torn line is left for the next one to glue onto.
        if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size)) != 0) return why + "; a part of the line is left";
        return why;
    }
    return {};
}

} // namespace engine
