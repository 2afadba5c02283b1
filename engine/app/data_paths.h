#pragma once

#include <string>

namespace engine {

// Where the player's data lives: saved preferences under the data folder, the log and analytics
// under the state folder. Both are created owner-only.
struct DataPaths {
    std::string dataDir;
    std::string stateDir;

    // `override` (from --data-dir) puts everything in one folder; otherwise the XDG folders.
    static DataPaths resolve(const std::string& override);
    // Creates both folders (0700); returns false and logs when one cannot be made.
    bool create() const;
};

// mkdir -p with owner-only permissions on every folder it makes.
bool makePrivateDirectories(const std::string& path);

} // namespace engine
