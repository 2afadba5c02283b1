/*
 * Locates the folder of scene files and the data kept beside it. A search first gathers the
 * candidate folders, then the lookup picks one: a folder named on the command line or in the
 * environment is binding, while the installed and source-tree folders are fallbacks tried in that
 * order. Icons and sounds are found relative to the parent of the scenes folder.
 */
#include "content/content_paths.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/program_folder.h"

namespace content {

namespace {

// The error_code overload makes a path that can't be examined count as no folder instead of
// throwing.
bool isFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

} // namespace

ContentSearch ContentSearch::forProcess(const std::string& commandLineDir) {
    ContentSearch s;
    s.commandLine = commandLineDir;
    if (const char* env = std::getenv("ROLVEX_CONTENT_DIR")) s.environment = env;
    // With no known program folder, install stays empty, which isFolder later rejects.
    if (const std::filesystem::path data = installedDataDir(); !data.empty()) s.install = data / "scenes";
    s.sourceTree = ROLVEX_SOURCE_CONTENT_DIR;
    return s;
}

std::filesystem::path findContentDir(const ContentSearch& search) {
    if (!search.commandLine.empty()) {
        // A named folder that is missing throws instead of falling through, so a mistyped path
        // can't silently load other content.
        if (!isFolder(search.commandLine))
            throw ContentDirError("--content-dir " + search.commandLine + ": no such folder");
        return search.commandLine;
    }
    if (!search.environment.empty()) {
        if (!isFolder(search.environment))
            throw ContentDirError("ROLVEX_CONTENT_DIR=" + search.environment + ": no such folder");
        return search.environment;
    }
    if (isFolder(search.install)) return search.install;
    if (isFolder(search.sourceTree)) return search.sourceTree;
    std::string looked = search.install.string();
    if (!search.sourceTree.empty()) looked = "neither " + looked + " nor " + search.sourceTree.string();
    throw ContentDirError("no content folder: " + looked + " exists; give --content-dir DIR");
}

std::filesystem::path installedDataDir() {
    const std::filesystem::path program = engine::programFolder();
    // Without this check the join would give a path relative to the working directory.
    if (program.empty()) return {};
    return (program / ROLVEX_DATA_FROM_PROGRAM).lexically_normal();
}

std::filesystem::path dataFile(const std::filesystem::path& contentDir, const std::filesystem::path& name) {
    std::filesystem::path scenes = contentDir.lexically_normal();
    // A trailing slash leaves an empty filename, so "share/scenes/" must first become
    // "share/scenes"; its parent then gives "share/icons/window.png" rather than
    // "share/scenes/icons/window.png".
    if (scenes.filename().empty()) scenes = scenes.parent_path();  // "scenes/"
    return scenes.parent_path() / name;
}

std::filesystem::path windowIconFile(const std::filesystem::path& contentDir) {
    return dataFile(contentDir, "icons/window.png");
}

std::filesystem::path findSoundsDir() {
    // Taken without checking that it exists, unlike ROLVEX_CONTENT_DIR; an empty value counts as
    // unset.
    if (const char* env = std::getenv("ROLVEX_SOUNDS_DIR"); env && *env) return env;
    const std::filesystem::path data = installedDataDir();
    const std::filesystem::path installed = data.empty() ? data : data / "sounds";
    if (isFolder(installed)) return installed;
    const std::string source = ROLVEX_SOURCE_CONTENT_DIR;
    if (source.empty()) return installed;
    const std::filesystem::path tree = dataFile(source, "sounds");
    return isFolder(tree) || installed.empty() ? tree : installed;
}

// An empty result means the search failed and the reason is already on stderr.
std::filesystem::path contentDirForCommand(const std::string& commandLineDir) {
    try {
        return findContentDir(ContentSearch::forProcess(commandLineDir));
    } catch (const ContentDirError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return {};
    }
}

} // namespace content
