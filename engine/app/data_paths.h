#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// No folder for the player's data can be found (no home, no XDG folders, no --data-dir).
class DataPathsError : public std::runtime_error {
public:
    explicit DataPathsError(const std::string& message);
};

// Where the player's data lives: saved preferences under the data folder, the log and analytics
// under the state folder. Both are created owner-only.
struct DataPaths {
    std::string dataDir;
    std::string stateDir;

    // `override` (from --data-dir) puts everything in one folder; otherwise the XDG folders under
    // HOME, or under the account's home folder when HOME is unset. Never a shared folder such as
    // /tmp: throws DataPathsError when there is no home to use.
    static DataPaths resolve(const std::string& override);
    // Creates both folders (0700) and checks that they are private; returns false and logs when
    // one cannot be used.
    bool create() const;
};

} // namespace engine
