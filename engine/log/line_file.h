#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/private_files.h"

namespace engine {

// An append-only file of text lines, each written whole or not at all. A file that does not end
// in a line feed (a line torn by a full disk or a killed run) gets one before the next line. Once
// a line would take the file past its size limit, the file becomes NAME.1 (replacing the older
// one) and a new file starts, so at most two files of about the limit are kept.
class LineFile {
public:
    static constexpr std::uint64_t kDefaultRotateBytes = 1024 * 1024;

    explicit LineFile(std::uint64_t rotateBytes = kDefaultRotateBytes) : rotateBytes_(rotateBytes) {}
    ~LineFile() { close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens `path` for appending as a private file; the result says what was moved aside, or why
    // it cannot be opened.
    PrivateFile open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // `line` ends in a line feed. Empty on success; otherwise why, with the file as it was.
    std::string append(std::string_view line);

    static std::filesystem::path oldFile(const std::filesystem::path& path) { return std::filesystem::path(path) += ".1"; }

private:
    void rotate();

    std::uint64_t rotateBytes_;
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace engine
