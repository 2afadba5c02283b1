/*
 * Chooses the folders for saved data and for state, and creates them. resolve() only works out
 * paths, from the override, the XDG variables, HOME and the user database in that order; create()
 * then touches the disk.
 */
#include "engine/app/data_paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "engine/app/private_files.h"
#include "engine/core/printable.h"
#include "engine/log/log.h"

namespace engine {

DataPathsError::DataPathsError(const std::string& message) : std::runtime_error(printable(message)) {}

namespace {

// XDG says relative paths are invalid and must be ignored; so is an empty HOME.
std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? std::string(v) : std::string();
}

// The account's home folder from the user database, for sessions started without HOME.
std::string accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, hence the fallback.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // Copied because pw_dir points into the local buffer.
    std::string home = found->pw_dir;
    return home.starts_with('/') && home != "/" ? home : std::string();
}

} // namespace

DataPaths DataPaths::resolve(const std::string& override) {
    // An override is used as it stands for both folders, without the "/rolvex" suffix.
    if (!override.empty()) return {override, override};
    std::string data = absoluteEnv("XDG_DATA_HOME");
    std::string state = absoluteEnv("XDG_STATE_HOME");
    // A home folder is required only if an XDG variable is missing.
    if (data.empty() || state.empty()) {
        std::string home = absoluteEnv("HOME");
        if (home.empty()) home = accountHome();
        if (home.empty())
            throw DataPathsError("no folder for saved progress: HOME is not set and this account has no home "
                                 "folder; give one with --data-dir DIR");
        if (data.empty()) data = home + "/.local/share";
        if (state.empty()) state = home + "/.local/state";
    }
    return {data + "/rolvex", state + "/rolvex"};
}

bool DataPaths::create() const {
    // A failure is logged and the loop goes on, so the other folder is still attempted.
    bool ok = true;
    for (const std::string* dir : {&dataDir, &stateDir}) {
        try {
            preparePrivateFolder(*dir);
        } catch (const PrivateFileError& e) {
            Log::write(e.what());
            ok = false;
        }
    }
    return ok;
}

} // namespace engine
