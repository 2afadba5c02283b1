#include "content/content_paths.h"

#include <cstdio>
#include <cstdlib>

namespace content {

namespace {

bool isFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

} // namespace

ContentSearch ContentSearch::forProcess(const std::string& commandLineDir) {
    ContentSearch s;
    s.commandLine = commandLineDir;
    if (const char* env = std::getenv("ROLVEX_CONTENT_DIR")) s.environment = env;
    s.sourceTree = ROLVEX_SOURCE_CONTENT_DIR;
    s.install = ROLVEX_INSTALL_CONTENT_DIR;
    return s;
}

std::filesystem::path findContentDir(const ContentSearch& search) {
    if (!search.commandLine.empty()) {
        if (!isFolder(search.commandLine))
            throw ContentDirError("--content-dir " + search.commandLine + ": no such folder");
        return search.commandLine;
    }
    if (!search.environment.empty()) {
        if (!isFolder(search.environment))
            throw ContentDirError("ROLVEX_CONTENT_DIR=" + search.environment + ": no such folder");
        return search.environment;
    }
    if (isFolder(search.sourceTree)) return search.sourceTree;
    if (isFolder(search.install)) return search.install;
    throw ContentDirError("no content folder: neither " + search.sourceTree.string() + " nor " +
                          search.install.string() + " exists; give --content-dir DIR");
}

std::filesystem::path findSoundsDir() {
    if (const char* env = std::getenv("ROLVEX_SOUNDS_DIR"); env && *env) return env;
    if (isFolder(ROLVEX_SOURCE_SOUNDS_DIR)) return ROLVEX_SOURCE_SOUNDS_DIR;
    if (isFolder(ROLVEX_INSTALL_SOUNDS_DIR)) return ROLVEX_INSTALL_SOUNDS_DIR;
    return ROLVEX_SOURCE_SOUNDS_DIR;
}

std::filesystem::path contentDirForCommand(const std::string& commandLineDir) {
    try {
        return findContentDir(ContentSearch::forProcess(commandLineDir));
    } catch (const ContentDirError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return {};
    }
}

} // namespace content
