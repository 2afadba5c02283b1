/*
 * Reads Linux's /proc/self/exe link to find the running executable and returns its parent folder.
 */
#include "engine/app/program_folder.h"

namespace engine {

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

} // namespace engine
