#pragma once

#include "engine/core/printable.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace content {

// No usable content folder; what() is the one line to print before exiting with code 2.
class ContentDirError : public std::runtime_error {
public:
    explicit ContentDirError(const std::string& message) : std::runtime_error(engine::printable(message)) {}
};

// The places scene files are looked for, in this order: --content-dir, ROLVEX_CONTENT_DIR, the
// install folder beside the program (share/rolvex/scenes from its bin/), the source tree. An
// installed game so never reads a source tree; a build folder has no share/rolvex beside its
// program, so a run from it reads the source tree.
struct ContentSearch {
    std::string commandLine;  // --content-dir DIR; empty when not given
    std::string environment;  // ROLVEX_CONTENT_DIR; empty when unset
    std::filesystem::path install;
    std::filesystem::path sourceTree;  // empty in a build made for packaging

    // The environment of this process and the folders this build was made for.
    static ContentSearch forProcess(const std::string& commandLineDir);
};

// The first folder of the search that exists. A folder given on the command line or in the
// environment must exist: a mistyped path is reported, not passed over.
std::filesystem::path findContentDir(const ContentSearch& search);

// The game's data beside this program once installed (PREFIX/share/rolvex for PREFIX/bin/rolvex).
std::filesystem::path installedDataDir();

// Data files the game reads beside its scene files: the folder holding the scenes folder is the
// data folder (content/ in the source tree, share/rolvex once installed).
std::filesystem::path dataFile(const std::filesystem::path& contentDir, const std::filesystem::path& name);

// The window's icon, a 128-pixel PNG drawn by scripts/make_icons.py.
std::filesystem::path windowIconFile(const std::filesystem::path& contentDir);

// The sounds folder, looked for as the scenes are: ROLVEX_SOUNDS_DIR, the install folder beside
// the program, the source tree. With none of them there, the last of those (every sound is then
// reported missing as it is asked for, and stays silent).
std::filesystem::path findSoundsDir();

// The content folder of this process for a command of the game; when there is none it prints the
// one line "rolvex: <why>" and answers an empty path (the command then exits with 2).
std::filesystem::path contentDirForCommand(const std::string& commandLineDir);

} // namespace content
