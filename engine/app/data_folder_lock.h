#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// An advisory lock on a file in the data folder, held for the life of the object, so that a second
// copy of the game on the same folder finds out before it writes anything there.
class DataFolderLock {
public:
    static constexpr std::string_view FILE_NAME = "rolvex.lock";

    enum class State {
        Held,         // ours until the object goes
        HeldByOther,  // another process holds it; `holder` is its process id when known
        Unavailable,  // no lock file can be made here (a read-only folder): nothing can be written either
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    const std::string& holder() const { return holder_; }
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string holder_;
    std::string problem_;
};

} // namespace engine
