#pragma once

#include <filesystem>

namespace engine {

// The folder this program's executable lives in (its symbolic links resolved), so an installed
// game finds its data beside itself wherever its prefix was put. Empty when it cannot be told.
std::filesystem::path programFolder();

} // namespace engine
