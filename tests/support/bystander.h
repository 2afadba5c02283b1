#pragma once

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>

namespace testsupport {

// A folder outside the game's data, with a file and a name that hostile links point at. Tests of
// bad input compare its snapshot before and after: nothing in it may be written, created, moved
// or have its mode changed.
class Bystander {
public:
    explicit Bystander(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        std::ofstream(file()) << "somebody else's precious file\n";
        ::chmod(file().c_str(), 0644);
        ::chmod(folder_.c_str(), 0755);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / "precious.txt"; }
    std::filesystem::path missing() const { return folder_ / "not-yet-there"; }

    // Every entry, as lstat sees it, with the contents of files.
    std::string snapshot() const {
        std::set<std::string> lines;
        describe(folder_, lines);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) describe(entry.path(), lines);
        std::string out;
        for (const auto& line : lines) out += line + "\n";
        return out;
    }

private:
    static void describe(const std::filesystem::path& path, std::set<std::string>& lines) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return;
        std::string contents;
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), {});
        }
        lines.insert(fmt::format("{} mode {:o} size {} mtime {}.{} [{}]", path.string(), info.st_mode, info.st_size,
                                 info.st_mtim.tv_sec, info.st_mtim.tv_nsec, contents));
    }

    std::filesystem::path folder_;
};

} // namespace testsupport
