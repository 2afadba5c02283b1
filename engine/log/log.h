#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: every line goes to standard error and, once a file is opened, to the log
// file. Safe to call from any thread. Keeps the most recent lines for tests.
class Log {
public:
    static void write(std::string_view message);
    // Appends to `path` from now on; returns false (and says so on standard error) on failure.
    static bool openFile(const std::string& path);
    static void closeFile();
    // Lines are still kept for recent() when quiet; standard error stays silent.
    static void setQuiet(bool quiet);
    static std::vector<std::string> recent();
    static void clearRecent();
};

} // namespace engine
