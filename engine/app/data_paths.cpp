#include "engine/app/data_paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "engine/log/log.h"

namespace engine {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // XDG says relative paths are invalid and must be ignored.
    return (v && v[0] == '/') ? std::string(v) : fallback;
}
} // namespace

DataPaths DataPaths::resolve(const std::string& override) {
    if (!override.empty()) return {override, override};
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "/tmp";
    return {envOr("XDG_DATA_HOME", h + "/.local/share") + "/rolvex",
            envOr("XDG_STATE_HOME", h + "/.local/state") + "/rolvex"};
}

bool makePrivateDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    // A folder that already existed keeps its permissions: it may be one the player chose.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DataPaths::create() const {
    bool ok = true;
    for (const std::string* dir : {&dataDir, &stateDir}) {
        if (!makePrivateDirectories(*dir)) {
            Log::write("Cannot create the folder " + *dir + ": " + std::strerror(errno));
            ok = false;
        }
    }
    return ok;
}

} // namespace engine
