// rolvex-level-proof: what a person's hands make of the levels, for whoever designs them.
// For each level it plays the designed run (or a given script) and the proof's most forgiving
// run with every press and release moved as a hand moves them, in the proof's own seeded trials,
// and prints the win shares, the difficulty and what the lost trials hit; with --idle, also the
// shares for a player who waits on the home screen before the first press. Levels run in parallel
// processes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/proof/level_search.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"

namespace {

namespace proof = content::proof;
using proof::HumanModel;
using proof::LevelRun;

const char* kUsage =
    "usage: rolvex-level-proof [LEVEL...] [--input FILE] [--no-search] [--idle WAIT] [--jobs N] [--content-dir DIR]\n"
    "  LEVEL        level numbers 1-30 (all when none is given)\n"
    "  --input FILE a run to measure instead of the level's designed run (designed_runs/LevelNScene.txt)\n"
    "  --no-search  measure the committed run (content/proof/runs) instead of searching for the best\n"
    "  --idle WAIT  also the shares when the first press comes after a wait on the home screen, while\n"
    "               the level's beats already move: SECONDS, MIN-MAX (drawn per trial), or 'home'\n"
    "               (0.5-8 s, drawn per trial); the hands are the same as without the wait. With a\n"
    "               fixed wait and the search, also 'late': the most forgiving run pressing no sooner\n"
    "               than the wait, as a player who plays to what the beats do\n"
    "  --jobs N     levels measured at once (default: half the cores)\n"
    "  --table      instead: the README's rows, from the committed runs\n"
    "  --sightings  instead: when each danger shows on screen and when a ball holding at top speed\n"
    "               reaches it, and where holding all the way ends\n"
    "  --version    the game's name and version\n"
    "Options that take a value also take it as --option=VALUE.\n";

struct Options {
    std::vector<int> levels;
    std::string input;
    bool search = true;
    bool sightings = false;
    bool table = false;
    proof::IdleStart idle;
    int jobs = 0;
    std::string contentDir;
    bool version = false;
};

// "91/100 at 0.1 s, 64/100 at 0.25 s (lost: 5 hit 'Bar 3', 4 hit 'Glove 2')"
std::string idleText(const proof::IdleStart& idle) {
    return idle.shortest == idle.longest ? fmt::format("{:.2f} s", idle.shortest)
                                         : fmt::format("{:.1f}-{:.1f} s", idle.shortest, idle.longest);
}

std::string describe(const proof::RunFigures& f) {
    std::map<std::string, int> causes;
    for (const auto& o : f.person.outcomes)
        if (!o.won) ++causes[o.cause];
    std::string lost;
    for (const auto& [cause, count] : causes) lost += fmt::format("{}{} {}", lost.empty() ? "" : ", ", count, cause);
    // A ball struck before its first press was lost to the wait, not to the hand.
    int waiting = 0;
    for (std::size_t k = 0; k < f.person.outcomes.size(); ++k)
        if (!f.person.outcomes[k].won && !f.person.runs[k].switches.empty() &&
            f.person.outcomes[k].time < f.person.runs[k].switches.front())
            ++waiting;
    if (waiting) lost += fmt::format(", {} of them before the first press", waiting);
    return fmt::format("{:3d}/{} at {:.2f} s, {:3d}/{} at {:.2f} s, difficulty {:.2f}{}", f.person.wins,
                       f.person.trials, f.person.amplitude, f.sloppy.wins, f.sloppy.trials, f.sloppy.amplitude,
                       f.difficulty(), lost.empty() ? "" : " (lost at " + fmt::format("{:.2f}", f.person.amplitude) +
                                                               " s: " + lost + ")");
}

std::string runLine(const content::LevelRegistries& registries, const std::filesystem::path& dir,
                    const std::string& scene, int level, const LevelRun& run, const std::string& label,
                    const proof::IdleStart& idle) {
    const auto played = proof::playTogether(registries, dir, scene, {run}, 150.0f);
    const auto figures = proof::runFigures(registries, dir, scene, run, level, played.front().time + 20.0f);
    const std::string span = run.switches.size() < 2 ? "" : fmt::format(", shortest span {:.2f} s", run.shortestSpan());
    std::string out = fmt::format("  {:<9} {:2d} switches, {}{}\n            {}\n", label, run.switches.size(),
                                  played.front().describe(), span, describe(figures));
    if (idle.any())
        out += fmt::format("            after {} idle: {}\n", idleText(idle),
                           describe(proof::runFigures(registries, dir, scene, run, level, played.front().time + 20.0f,
                                                      idle)));
    return out;
}

// "  0.95 s seen, 2.10 s reached, 1.15 s to react: 'Bar 1'", one line a danger.
std::string sightingLines(const content::LevelRegistries& registries, const std::filesystem::path& dir,
                          const std::string& scene) {
    const auto holding = proof::playTogether(registries, dir, scene, {LevelRun::holdingAllTheWay()}, 150.0f).front();
    std::string out = "  holding all the way: " + holding.describe() + "\n";
    for (const proof::DangerSighting& d : proof::dangerSightings(registries, dir, scene))
        out += fmt::format("  {:6.2f} s seen, {:6.2f} s reached, {:4.2f} s to react: '{}'\n", d.seen, d.reached,
                           d.warning(), d.name);
    return out;
}

std::string measureLevel(const Options& options, const std::filesystem::path& dir, int level) {
    const std::string scene = "Level" + std::to_string(level) + "Scene";
    const content::LevelRegistries registries;
    if (options.table) {
        try {
            const LevelRun run = LevelRun::load(proof::committedRunFile(dir, scene));
            const auto played = proof::playTogether(registries, dir, scene, {run}, 150.0f).front();
            const auto f = proof::runFigures(registries, dir, scene, run, level, played.time + 20.0f);
            std::string idled;
            if (options.idle.any()) {
                const auto i = proof::runFigures(registries, dir, scene, run, level, played.time + 20.0f, options.idle);
                idled = fmt::format(" {} | {} |", i.person.wins, i.sloppy.wins);
            }
            return fmt::format("| {}{} | {} | {:.1f} s | {} | {} | {:.2f} |{}\n", level,
                               level % 5 == 0 ? " (bonus)" : "", run.switches.size(), played.time, f.person.wins,
                               f.sloppy.wins, f.difficulty(), idled);
        } catch (const std::exception& e) {
            return fmt::format("| {} | error: {} |\n", level, e.what());
        }
    }
    if (options.sightings) {
        try {
            return scene + "\n" + sightingLines(registries, dir, scene);
        } catch (const std::exception& e) {
            return scene + "\n  error: " + e.what() + "\n";
        }
    }
    std::string out = scene + (level <= 10 ? " (target 90 %)\n" : " (target 80 %)\n");
    try {
        const std::filesystem::path designed = proof::designedRunFile(dir, scene);
        const std::string given = !options.input.empty() ? options.input
                                  : std::filesystem::exists(designed) ? designed.string()
                                                                      : std::string();
        if (!given.empty())
            out += runLine(registries, dir, scene, level, LevelRun::load(given),
                           options.input.empty() ? "designed" : "given", options.idle);
        if (options.search) {
            const proof::SearchResult found = proof::searchMostForgivingRun(registries, dir, scene);
            if (found.won)
                out += runLine(registries, dir, scene, level, found.run, "proof", options.idle);
            else
                out += fmt::format("  proof     no winning run: furthest {:.1f} of {:.1f} ({})\n", found.furthest,
                                   found.pathLength, found.furthestCause);
            // A player who comes late and plays to what the beats do, rather than the rhythm
            // learnt from the first frame.
            if (options.idle.any() && options.idle.shortest == options.idle.longest) {
                proof::SearchOptions late;
                late.earliestPress = options.idle.shortest;
                const proof::SearchResult adapted = proof::searchMostForgivingRun(registries, dir, scene, late);
                if (adapted.won)
                    out += runLine(registries, dir, scene, level, adapted.run, "late", {});
                else
                    out += fmt::format("  late      no winning run: furthest {:.1f} of {:.1f} ({})\n",
                                       adapted.furthest, adapted.pathLength, adapted.furthestCause);
            }
        } else {
            out += runLine(registries, dir, scene, level, LevelRun::load(proof::committedRunFile(dir, scene)),
                           "committed", options.idle);
        }
    } catch (const std::exception& e) {
        out += std::string("  error: ") + e.what() + "\n";
    }
    return out;
}

// `whole` is the argument as given, for the error.
double seconds(const std::string& text, const std::string& whole) {
    std::size_t used = 0;
    double s = -1.0;
    try {
        s = std::stod(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || !(s >= 0.0 && s <= 600.0))
        throw std::invalid_argument("--idle: not a wait in seconds (0-600): '" + whole + "'");
    return s;
}

proof::IdleStart parseIdle(const std::string& text) {
    if (text == "home") return proof::IdleStart::homeScreen();
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return proof::IdleStart::fixed(seconds(text, text));
    const proof::IdleStart range{seconds(text.substr(0, dash), text), seconds(text.substr(dash + 1), text)};
    if (range.longest < range.shortest) throw std::invalid_argument("--idle: the range ends before it starts: " + text);
    return range;
}

bool parse(int argc, char** argv, Options& o) {
    for (int k = 1; k < argc; ++k) {
        const auto [a, attached] = engine::splitOption(argv[k]);
        bool attachedTaken = false;
        auto value = [&]() -> std::string {
            if (attached) {
                attachedTaken = true;
                return *attached;
            }
            if (k + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++k];
        };
        if (a == "--input") o.input = value();
        else if (a == "--no-search") o.search = false;
        else if (a == "--sightings") o.sightings = true;
        else if (a == "--table") o.table = true;
        else if (a == "--idle") o.idle = parseIdle(value());
        else if (a == "--jobs") o.jobs = std::stoi(value());
        else if (a == "--content-dir") o.contentDir = value();
        else if (a == "--help" || a == "-h") return false;
        else if (a == "--version") {
            o.version = true;
            return true;
        } else {
            std::size_t used = 0;
            const int level = std::stoi(a, &used);
            if (used != a.size() || level < 1 || level > 30) throw std::invalid_argument("not a level: " + a);
            o.levels.push_back(level);
        }
        if (attached && !attachedTaken) throw std::invalid_argument(a + " takes no value");
    }
    if (o.levels.empty())
        for (int l = 1; l <= 30; ++l) o.levels.push_back(l);
    if (!o.input.empty() && o.levels.size() != 1) throw std::invalid_argument("--input goes with one level");
    if (o.jobs <= 0) o.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        if (!parse(argc, argv, options)) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rolvex-level-proof: %s\n%s", e.what(), kUsage);
        return 2;
    }
    if (options.version) {
        std::printf("rolvex-level-proof (%s %s)\n", engine::Application::kProductName, engine::Application::kVersion);
        return 0;
    }
    const std::filesystem::path dir = content::contentDirForCommand(options.contentDir);
    if (dir.empty()) return 2;
    engine::Log::setQuiet(true);

    // One process a level: the engine's few process-wide services stay single-threaded.
    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children(options.levels.size(), Child{-1, -1});
    std::size_t next = 0, printed = 0;
    int running = 0;
    while (printed < options.levels.size()) {
        while (running < options.jobs && next < options.levels.size()) {
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string text = measureLevel(options, dir, options.levels[next]);
                if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
                _exit(0);
            }
            close(fds[1]);
            children[next++] = {pid, fds[0]};
            ++running;
        }
        // Print in level order as each is ready.
        Child& c = children[printed];
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(c.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        --running;
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        ++printed;
    }
    return 0;
}
