/*
 * Records named events in a short in-memory history and, once a path is set, as JSON lines in a
 * file. Both logEvent() forms go through record(), which validates first, then writes the line,
 * then stores the event whether or not the write worked. File trouble ends in failed(), which logs
 * it once per outage and does not disturb the caller.
 */
#include "engine/analytics/analytics_service.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/app/private_files.h"
#include "engine/log/log.h"
#include "engine/time/utc_timestamp.h"

namespace engine {

namespace {

constexpr std::size_t kRecentEvents = 256;
constexpr std::size_t kMaxNameBytes = 100;

void checkName(std::string_view what, std::string_view name) {
    if (name.empty()) throw std::invalid_argument("analytics: empty " + std::string(what));
    if (name.size() > kMaxNameBytes)
        throw std::invalid_argument("analytics: " + std::string(what) + " longer than 100 bytes");
    // The cast lets UTF-8 bytes of 0x80 and above pass; as negative chars they would count as
    // control characters. The length limit is in bytes too: 50 two-byte letters fit, 51 do not.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw std::invalid_argument("analytics: control character in " + std::string(what));
}

} // namespace

AnalyticsService::~AnalyticsService() { closeFile(); }

bool AnalyticsService::openFile(const std::string& path) {
    closeFile();
    // Kept even if opening fails, so later events try this path again. Clearing the flag gives the
    // new path its own failure message.
    path_ = path;
    failureLogged_ = false;
    return open();
}

bool AnalyticsService::open() {
    PrivateFile file = file_.open(path_);
    if (file.fd < 0) {
        failed(file.problem);
        return false;
    }
    if (!file.movedAside.empty())
        Log::write("Analytics: " + path_ + " could not be used (" + file.asideReason + "); moved it to " +
                   file.movedAside.filename().string() + " and started a new file");
    return true;
}

void AnalyticsService::closeFile() {
    file_.close();
}

void AnalyticsService::logEvent(std::string_view name) { record(name, nullptr); }

void AnalyticsService::logEvent(std::string_view name, const Parameters& parameters) { record(name, &parameters); }

// All names are checked before anything is written or stored, so a rejected event leaves no trace.
void AnalyticsService::record(std::string_view name, const Parameters* parameters) {
    checkName("event name", name);
    if (parameters)
        for (const auto& [key, value] : *parameters) checkName("parameter name", key);

    // In memory, no parameters and an empty map stay distinct; in the file both become an empty
    // object.
    Event event{utcTimestamp(), std::string(name), parameters ? std::optional<Parameters>(*parameters) : std::nullopt};
    if (!path_.empty()) {
        nlohmann::json line = {{"time", event.time}, {"name", event.name}, {"parameters", nlohmann::json::object()}};
        if (parameters)
            for (const auto& [key, value] : *parameters) line["parameters"][key] = value;
        // Bad UTF-8 in a value becomes U+FFFD rather than losing the event.
        write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
    recent_.push_back(std::move(event));
    // One event is added per call, so removing one is enough to hold the limit.
    if (recent_.size() > kRecentEvents) recent_.pop_front();
}

void AnalyticsService::write(const std::string& line) {
    // Try again at every event: the folder may have come back.
    if (!file_.isOpen() && !open()) return;
    const std::string problem = file_.append(line);
    if (problem.empty()) {
        // A successful append, and not merely reopening the file, ends the outage and allows the
        // next failure to be logged.
        failureLogged_ = false;
        return;
    }
    failed(problem);
}

void AnalyticsService::failed(const std::string& why) {
    if (failureLogged_) return;
    failureLogged_ = true;
    Log::write("Analytics: cannot write " + path_ + " (" + why + "); events are kept in memory only");
}

} // namespace engine
