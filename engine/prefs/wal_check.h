#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What SQLite's recovery would make of the write-ahead log beside a database, read before SQLite
// opens it. Recovery silently drops a log whose header is damaged and every frame from the first
// damaged one on, so commits since the last checkpoint would vanish without a word.
struct WalCheck {
    enum class Verdict {
        Sound,          // absent, empty, or every commit in it will be recovered
        Unmatched,      // recovery would ignore it all: damaged header, or pages of another size
        CommitsLost,    // recovery stops at a damaged frame, yet whole commits follow it
    };
    Verdict verdict = Verdict::Sound;
    std::string detail;          // for the log line
    std::uint32_t recoveredFrames = 0;  // frames recovery keeps (CommitsLost)
};

WalCheck checkWal(const std::filesystem::path& database);

} // namespace engine
