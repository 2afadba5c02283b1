#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log/line_file.h"

namespace engine {

// The analytics service: records named custom events with text parameters. Once a file is
// opened each event is one JSON object a line, {"time": UTC, "name": ..., "parameters": {...}},
// written whole or not at all; past a megabyte the file moves to NAME.1 and a new one starts.
// A file that cannot be written costs one log line, until writing works again; the caller never
// hears of it. Main thread only. Get it with engine.system<AnalyticsService>().
class AnalyticsService : public EngineSystem {
public:
    using Parameters = std::map<std::string, std::string>;
    struct Event {
        std::string time;  // UTC, as written
        std::string name;
        std::optional<Parameters> parameters;
    };

    explicit AnalyticsService(Engine&) {}
    ~AnalyticsService() override;

    // Appends to `path` from now on: created owner-only, and an unusable entry in its place (a link,
    // another user's file) is moved aside. Returns false when it cannot be opened.
    bool openFile(const std::string& path);
    void closeFile();

    // Throw std::invalid_argument for a name or key that is empty, longer than 100 bytes or
    // holds control characters: such an event would be dropped by any analytics backend.
    void logEvent(std::string_view name);
    void logEvent(std::string_view name, const Parameters& parameters);

    // The latest events recorded, oldest first (at most 256), for tests and the debug console.
    const std::deque<Event>& recent() const { return recent_; }

private:
    bool open();
    void record(std::string_view name, const Parameters* parameters);
    void write(const std::string& line);
    void failed(const std::string& why);

    std::string path_;
    LineFile file_;
    bool failureLogged_ = false;
    std::deque<Event> recent_;
};

} // namespace engine
