#include "engine/log/log.h"

#include "engine/app/private_files.h"
#include "engine/core/printable.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
constexpr std::size_t kRecentLines = 512;

struct LogState {
    std::mutex mutex;
    int fd = -1;
    bool quiet = false;
    std::deque<std::string> recent;
};

LogState& state() {
    static LogState s;
    return s;
}

std::string timestamp() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ts.tv_nsec / 1000000);
    return buf;
}
} // namespace

void Log::write(std::string_view message) {
    LogState& s = state();
    std::string line = timestamp();
    line += ' ';
    // Messages quote names from files; none may steer the terminal or forge a line.
    line += printable(message);
    line += '\n';
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.fd >= 0) {
        // One write per line keeps lines whole when several processes share the file.
        ssize_t ignored = ::write(s.fd, line.data(), line.size());
        (void)ignored;
    }
    s.recent.emplace_back(message);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    PrivateFile file = openPrivateFile(path, O_WRONLY | O_APPEND);
    if (file.fd < 0) {
        write("Cannot open the log file " + path + ": " + file.problem);
        return false;
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.fd >= 0) ::close(s.fd);
        s.fd = file.fd;
    }
    if (!file.movedAside.empty())
        write("Log: " + path + " could not be used (" + file.asideReason + "); moved it to " +
              file.movedAside.filename().string() + " and started a new log");
    return true;
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

std::vector<std::string> Log::recent() {
    std::lock_guard lock(state().mutex);
    return {state().recent.begin(), state().recent.end()};
}

void Log::clearRecent() {
    std::lock_guard lock(state().mutex);
    state().recent.clear();
}

} // namespace engine
