/*
 * Stamps each message once and hands the same line to a list of sinks, of which standard error,
 * the file and the kept lines come first. One mutex guards the list, the built-in sinks and the
 * open file. write calls the sinks while holding it, so a sink that logged would try to lock it
 * again on the same thread.
 */
#include "engine/log/log.h"

#include "engine/time/utc_timestamp.h"

#include "engine/app/private_files.h"
#include "engine/core/printable.h"
#include "engine/log/line_file.h"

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
    LineFile file;
    void write(std::string_view stamped, std::string_view) override {
        // A line that cannot be written is still on standard error; a sink must not log.
        if (file.isOpen()) file.append(stamped);
    }
};

class RecentLines final : public LogSink {
public:
    std::deque<std::string> lines;
    void write(std::string_view, std::string_view message) override {
        lines.emplace_back(message);
        // The 513th line pushes out the oldest, which bounds the memory used.
        if (lines.size() > kRecentLines) lines.pop_front();
    }
};

struct LogState {
    std::mutex mutex;
    StandardErrorSink standardError;
    FileSink file;
    RecentLines recent;
    // Points at members of this same object, so the state has to stay where it was built.
    std::vector<LogSink*> sinks{&standardError, &file, &recent};
};

LogState& state() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}

} // namespace

void Log::write(std::string_view message) {
    LogState& s = state();
    std::string line = utcTimestamp();
    line += ' ';
    // Messages quote names from files; none may steer the terminal or forge a line.
    const std::string clean = printable(message);
    line += clean;
    line += '\n';
    // Taken after the stamp is made, so lines from two threads can land slightly out of time
    // order.
    std::lock_guard lock(s.mutex);
    for (LogSink* sink : s.sinks) sink->write(line, clean);
}

void Log::addSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (std::find(s.sinks.begin(), s.sinks.end(), &sink) == s.sinks.end()) s.sinks.push_back(&sink);
}

void Log::removeSink(LogSink& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Waits for a write in progress; once this returns, the log no longer calls the sink.
    std::erase(s.sinks, &sink);
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    PrivateFile file;
    {
        // The lock ends with this block because write below takes the same mutex.
        std::lock_guard lock(s.mutex);
        file = s.file.file.open(path);
    }
    if (file.fd < 0) {
        write("Cannot open the log file " + path + ": " + file.problem);
        return false;
    }
    if (!file.movedAside.empty())
        write("Log: " + path + " could not be used (" + file.asideReason + "); moved it to " +
              file.movedAside.filename().string() + " and started a new log");
    return true;
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.file.close();
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().standardError.quiet = quiet;
}

std::vector<std::string> Log::recent() {
    std::lock_guard lock(state().mutex);
    // The copy is made before the lock is let go, so other threads can go on logging while the
    // caller reads it.
    return {state().recent.lines.begin(), state().recent.lines.end()};
}

void Log::clearRecent() {
    std::lock_guard lock(state().mutex);
    state().recent.lines.clear();
}

} // namespace engine
