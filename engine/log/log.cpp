#include "engine/log/log.h"

#include <algorithm>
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

class StandardErrorSink final : public LogSink {
public:
    bool quiet = false;
    void write(std::string_view stamped, std::string_view) override {
        if (!quiet) std::fwrite(stamped.data(), 1, stamped.size(), stderr);
    }
};

class FileSink final : public LogSink {
public:
    int fd = -1;
    void write(std::string_view stamped, std::string_view) override {
        if (fd < 0) return;
        // One write per line keeps lines whole when several processes share the file.
        ssize_t ignored = ::write(fd, stamped.data(), stamped.size());
        (void)ignored;
    }
    void replace(int newFd) {
        if (fd >= 0) ::close(fd);
        fd = newFd;
    }
};

class RecentLines final : public LogSink {
public:
    std::deque<std::string> lines;
    void write(std::string_view, std::string_view message) override {
        lines.emplace_back(message);
        if (lines.size() > kRecentLines) lines.pop_front();
    }
};

struct LogState {
    std::mutex mutex;
    StandardErrorSink standardError;
    FileSink file;
    RecentLines recent;
    std::vector<LogSink*> sinks{&standardError, &file, &recent};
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
    line += message;
    line += '\n';
    std::lock_guard lock(s.mutex);
    for (LogSink* sink : s.sinks) sink->write(line, message);
}

void Log::addSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (std::find(s.sinks.begin(), s.sinks.end(), &sink) == s.sinks.end()) s.sinks.push_back(&sink);
}

void Log::removeSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, &sink);
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        std::fprintf(stderr, "Cannot open log file %s\n", path.c_str());
        return false;
    }
    std::lock_guard lock(s.mutex);
    s.file.replace(fd);
    return true;
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.replace(-1);
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().standardError.quiet = quiet;
}

std::vector<std::string> Log::recent() {
    std::lock_guard lock(state().mutex);
    return {state().recent.lines.begin(), state().recent.lines.end()};
}

void Log::clearRecent() {
    std::lock_guard lock(state().mutex);
    state().recent.lines.clear();
}

} // namespace engine
