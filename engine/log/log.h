#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A listener of the platform log. Standard error, the log file and the kept lines are sinks of
// the log itself; the game adds its own (the on-screen debug console).
class LogSink {
public:
    virtual ~LogSink() = default;
    // `stamped` is the whole line with its UTC time and line feed; `message` is the text alone.
    // Called under the log's lock, from whichever thread logged: a sink must not log.
    virtual void write(std::string_view stamped, std::string_view message) = 0;
};

// The platform log: every line goes to standard error and, once a file is opened, to the log
// file, then to the added sinks in the order they were added. Safe to call from any thread.
// Keeps the most recent lines for tests.
class Log {
public:
    static void write(std::string_view message);
    // The sink hears every line from now until it is removed; a sink is added at most once.
    static void addSink(LogSink& sink);
    static void removeSink(LogSink& sink);
    // Appends to `path` from now on; returns false (and says so on standard error) on failure.
    static bool openFile(const std::string& path);
    static void closeFile();
    // Lines are still kept for recent() when quiet; standard error stays silent.
    static void setQuiet(bool quiet);
    static std::vector<std::string> recent();
    static void clearRecent();
};

} // namespace engine
