#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/mount.h>

#include "support/temp_folder.h"

namespace testsupport {

// A real file system of a few KiB (a tmpfs), so a full disk is the kernel's own. Mounting
// needs root (or CAP_SYS_ADMIN); ready() is false where it cannot be had and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0700";
        mounted_ = ::mount("tmpfs", root_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(root_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ready() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return root_.path(); }

    // Takes every free block with a file of its own.
    void fill() {
        std::ofstream out(path() / ".filler", std::ios::binary | std::ios::app);
        const std::string block(512, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
    }
    void free() {
        std::error_code ignored;
        std::filesystem::remove(path() / ".filler", ignored);
    }
private:
    TempFolder root_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace testsupport
