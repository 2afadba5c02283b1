// Cold start (process start to the first frame on screen) and peak resident memory of the game
// showing a level, run as a real process under the X display in DISPLAY.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Launches the game as a child process and reads its stderr through a pipe until the child closes
// it. The arrival of one log message gives the start-up time, and the child's resource usage,
// collected when it is reaped, gives the peak memory. Both benchmarks go through the same launcher
// and differ in language, frame count and the result they use. Each needs a display and removes
// its data folder at the end, also after a failed run.
extern char** environ;

namespace {

// The defaults mark failure: a negative time means the message was not seen, and exit code -1
// means the game did not start or did not exit normally.
struct Run {
    double firstFrameMs = -1;
    long peakRssKb = 0;
    int exitCode = -1;
};

// Starts the game, times the moment its log reports the first frame, and waits for it to end.
Run runGame(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr becomes the pipe's write end; the message is looked for there.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // posix_spawn wants non-const pointers but does not modify the strings. They point into args,
    // which outlives the call, and the list must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(ROLVEX_BINARY)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Taken before the spawn, so process creation and library loading count as start-up.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, ROLVEX_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read() below would not see end of file after the
    // game exits and would wait forever.
    close(fds[1]);
    Run run;
    if (rc != 0) {
        close(fds[0]);
        return run;
    }
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<std::size_t>(n));
        // Searches all text so far, since the message can be split between two reads. Once the
        // time is set the test fails early, but reading goes on so that the game does not block on
        // a full pipe.
        if (run.firstFrameMs < 0 && seen.find("First frame on screen") != std::string::npos)
            run.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    // Reaps this child and returns its own usage, so an earlier run's peak cannot leak into this
    // one. On Linux ru_maxrss is in kilobytes.
    wait4(pid, &status, 0, &usage);
    run.peakRssKb = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> gameArgs(const std::string& dataDir, const char* lang, int frames) {
    return {"--scene", "Level1Scene", "--preview", "--frames", std::to_string(frames), "--data-dir", dataDir,
            "--lang", lang};
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "rolvex-bench-startup").string();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        Run r = runGame(gameArgs(dir, "en", 1));
        if (r.exitCode != 0 || r.firstFrameMs < 0) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        // Manual time is given in seconds: 850 ms is passed as 0.85.
        state.SetIterationTime(r.firstFrameMs / 1000.0);
        total += r.firstFrameMs;
        ++runs;
    }
    if (runs) state.counters["first_frame_ms"] = total / runs;
    std::filesystem::remove_all(dir);
}
// Manual time leaves the game's shutdown, which runGame() also waits for, out of the result.
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A level on screen for two seconds with the Chinese face loaded for its texts.
void BM_PeakMemoryWithChineseText(benchmark::State& state) {
    if (const char* d = std::getenv("DISPLAY"); !d || !*d) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "rolvex-bench-memory").string();
    long peak = 0;
    for (auto _ : state) {
        Run r = runGame(gameArgs(dir, "zh-Hans", 120));
        if (r.exitCode != 0) {
            state.SkipWithError("the game failed");
            break;
        }
        // Keeps the highest of the runs, not their mean.
        peak = std::max(peak, r.peakRssKb);
    }
    // Kilobytes to MiB: 204800 becomes 200.
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryWithChineseText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
