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
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/content_paths.h"
#include "content/level_registries.h"
#include "content/proof/level_search.h"
#include "content/proof/person.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"

namespace {

namespace proof = content::proof;
using proof::HumanModel;
using proof::LevelRun;

// Reads the options once in the parent, then forks one child a level. Each child runs measureLevel
// and sends back a block of text through a pipe, and the parent prints the blocks in the order the
// levels were asked for. measureLevel goes to the person mode first, then the table, then the
// sightings, and without any of these measures the level's runs. The options are settled before
// the first fork and only read afterwards, so the children share no changing state. A failure
// while measuring becomes an error line in that level's text, and the other levels carry on.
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
    "  --table      instead: the levels' table in docs/levels.md, from the committed plans\n"
    "  --sightings  instead: when each danger shows on screen and when a ball holding at top speed\n"
    "               reaches it, and where holding all the way ends\n"
    "  --person     instead: the person of the proof, who comes from the home screen after a wait\n"
    "               and plays by sight, following the level's plan of cues (content/proof/runs):\n"
    "               the win shares of the person and of a sloppier one over their seeded trials\n"
    "    --wait SECONDS --seed N   one trial of the person, waiting that long on the home screen,\n"
    "               with the reaction time and the hand drawn from the seed; prints how it ends\n"
    "    --emit FILE  with --wait and --seed: what the fingers did, as an input script for\n"
    "               'rolvex --input FILE' from start-up, the wait included\n"
    "    --save DIR   with --emit: a data folder for it, consent given and the level saved\n"
    "    --make-plan  the plan for the level's designed run (or its pinned run), its cues moved to win the\n"
    "               most trials; --write puts it into content/proof/runs\n"
    "  --version    the game's name and version\n"
    "Options that take a value also take it as --option=VALUE.\n";

// Filled by parse and passed on as const. An empty string or an unset optional means the option
// was not given.
struct Options {
    std::vector<int> levels;
    std::string input;
    bool search = true;
    bool sightings = false;
    bool table = false;
    // The default stands for no wait: idle.any() decides whether the figures after a wait are
    // measured at all.
    proof::IdleStart idle;
    bool person = false;
    // Optional rather than a plain number, because a wait of 0 seconds is a valid request and must
    // differ from no wait.
    std::optional<double> wait;
    std::optional<std::uint32_t> seed;
    std::string emit;
    std::string save;
    bool makePlan = false;
    // Read only in the plan-making branch of personLevel; without it the new plan is just printed.
    bool write = false;
    // 0 or less means not chosen; parse replaces it with a count of at least 1 before any level
    // starts.
    int jobs = 0;
    std::string contentDir;
    bool version = false;
};

// "91/100 at 0.1 s, 64/100 at 0.25 s (lost: 5 hit 'Bar 3', 4 hit 'Glove 2')"
std::string idleText(const proof::IdleStart& idle) {
    // Equal ends mean a fixed wait and print as one number with two decimals, so 2 gives "2.00 s";
    // a range of 0.5 to 8 gives "0.5-8.0 s".
    return idle.shortest == idle.longest ? fmt::format("{:.2f} s", idle.shortest)
                                         : fmt::format("{:.1f}-{:.1f} s", idle.shortest, idle.longest);
}

// Sums up one set of trials. The causes are gathered from the person's outcomes alone; the
// sloppier hand adds just its win count and its amplitude.
std::string describe(const proof::RunFigures& f) {
    // The map groups equal causes and sorts them by name, so the list of losses comes out in a
    // stable alphabetical order, not by how often each occurred.
    std::map<std::string, int> causes;
    for (const auto& o : f.person.outcomes)
        if (!o.won) ++causes[o.cause];
    std::string lost;
    for (const auto& [cause, count] : causes) lost += fmt::format("{}{} {}", lost.empty() ? "" : ", ", count, cause);
    // A ball struck before its first press was lost to the wait, not to the hand.
    int waiting = 0;
    // outcomes and runs are read in step: entry k of both belongs to the same trial. A loss at 1.4
    // s in a run whose first switch is at 2.0 s counts as waiting, while one at 2.0 s or later
    // does not. A run without switches is passed over, since front() needs an element.
    for (std::size_t k = 0; k < f.person.outcomes.size(); ++k)
        if (!f.person.outcomes[k].won && !f.person.runs[k].switches.empty() &&
            f.person.outcomes[k].time < f.person.runs[k].switches.front())
            ++waiting;
    // These losses are already in the counts by cause, so this is a note on them and not a further
    // group to add up.
    if (waiting) lost += fmt::format(", {} of them before the first press", waiting);
    return fmt::format("{:3d}/{} at {:.2f} s, {:3d}/{} at {:.2f} s, difficulty {:.2f}{}", f.person.wins,
                       f.person.trials, f.person.amplitude, f.sloppy.wins, f.sloppy.trials, f.sloppy.amplitude,
                       f.difficulty(), lost.empty() ? "" : " (lost at " + fmt::format("{:.2f}", f.person.amplitude) +
                                                               " s: " + lost + ")");
}

// Gives the report block for one run: how it plays as written, then the figures with moved
// presses, then the same again after the wait if one was asked for.
std::string runLine(const content::LevelRegistries& registries, const std::filesystem::path& dir,
                    const std::string& scene, int level, const LevelRun& run, const std::string& label,
                    const proof::IdleStart& idle) {
    // Played once before the trials because its end time sets the time passed to them: a run that
    // ends at 42 s passes 62 s, which leaves room for trials that go slower.
    const auto played = proof::playTogether(registries, dir, scene, {run}, 150.0f);
    const auto figures = proof::runFigures(registries, dir, scene, run, level, played.front().time + 20.0f);
    // A span lies between two switches, so with fewer than two there is nothing to measure and the
    // part is left out.
    const std::string span = run.switches.size() < 2 ? "" : fmt::format(", shortest span {:.2f} s", run.shortestSpan());
    std::string out = fmt::format("  {:<9} {:2d} switches, {}{}\n            {}\n", label, run.switches.size(),
                                  played.front().describe(), span, describe(figures));
    // A second measurement of the same run, not a correction of the first; both stay in the output
    // so that the cost of the wait can be read off.
    if (idle.any())
        out += fmt::format("            after {} idle: {}\n", idleText(idle),
                           describe(proof::runFigures(registries, dir, scene, run, level, played.front().time + 20.0f,
                                                      idle)));
    return out;
}

// "  0.95 s seen, 2.10 s reached, 1.15 s to react: 'Bar 1'", one line a danger.
std::string sightingLines(const content::LevelRegistries& registries, const std::filesystem::path& dir,
                          const std::string& scene) {
    // One run goes in, so front() is its outcome. It shows where a ball ends that is held
    // throughout, as a background to the list of dangers.
    const auto holding = proof::playTogether(registries, dir, scene, {LevelRun::holdingAllTheWay()}, 150.0f).front();
    std::string out = "  holding all the way: " + holding.describe() + "\n";
    for (const proof::DangerSighting& d : proof::dangerSightings(registries, dir, scene))
        out += fmt::format("  {:6.2f} s seen, {:6.2f} s reached, {:4.2f} s to react: '{}'\n", d.seen, d.reached,
                           d.warning(), d.name);
    return out;
}

// "196/200 (98 %), sloppier 120/200, difficulty 0.40 (lost: 3 hit 'Bar 2')"
std::string personLine(const proof::PersonFigures& f) {
    // An empty list of losses drops the whole bracket at the end of the line.
    const std::string lost = f.person.losses();
    return fmt::format("{:3d}/{} ({:.0f} %), sloppier {:3d}/{}, difficulty {:.2f}{}", f.person.wins(),
                       f.person.trials(), f.person.share() * 100.0, f.sloppy.wins(), f.sloppy.trials(),
                       f.difficulty(), lost.empty() ? "" : " (lost: " + lost + ")");
}

// Has three ways through: make a plan, measure the committed plan over its trials, or play one
// seeded trial. It lets exceptions out, and measureLevel turns them into text.
std::string personLevel(const Options& options, const std::filesystem::path& dir, int level) {
    const std::string scene = "Level" + std::to_string(level) + "Scene";
    const content::LevelRegistries registries;
    const float limit = proof::Person::MAX_SECONDS;
    // Comes before the committed plan is loaded, so a level that has no plan yet can still get
    // one.
    if (options.makePlan) {
        // The designed run is the preferred start, and the pinned run steps in only where no
        // designed file exists.
        const std::filesystem::path designed = proof::designedRunFile(dir, scene);
        const proof::Plan start = proof::planFromRun(
            registries, dir, scene,
            LevelRun::load(std::filesystem::exists(designed) ? designed : proof::pinnedRunFile(dir, scene)));
        // The search starts from the plan derived from the run, and the figures below are then
        // taken for the plan it found, not for the starting one.
        const proof::Plan plan = proof::searchPlan(registries, dir, scene, start, limit);
        const proof::PersonFigures f = proof::personFigures(registries, dir, scene, plan, level, limit);
        const std::string text = proof::planText(registries, dir, scene, plan, f);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. That matters here: the child leaves through _exit, which would not flush a
        // stream still open.
        if (options.write) std::ofstream(proof::committedPlanFile(dir, scene)) << text;
        return scene + ": " + personLine(f) + "\n" + text;
    }
    const proof::Plan plan = proof::Plan::load(proof::committedPlanFile(dir, scene));
    if (!options.wait)
        return fmt::format("{}: {} cues; {}\n", scene, plan.cues.size(),
                           personLine(proof::personFigures(registries, dir, scene, plan, level, limit)));
    // Reading the seed without a check relies on parse, which refuses a wait without a seed and a
    // seed without a wait.
    const proof::PersonTrial trial{*options.wait, *options.seed};
    const proof::PersonTrials played =
        proof::playPerson(registries, dir, scene, plan, proof::Person::typical(), {trial}, limit);
    // Exactly one trial was passed in, so the first outcome is the whole result.
    const proof::PersonOutcome& o = played.outcomes.front();
    std::string out = fmt::format("{}: waited {:.2f} s, reaction {:.3f} s, {} switches; {}\n", scene, trial.wait,
                                  o.reaction, o.fingers.switches.size(), o.outcome.describe());
    if (!options.emit.empty()) {
        // Writes what the fingers did in this trial, with the wait, the seed and the outcome as
        // notes, so that a replay can be held against the proof's result.
        std::ofstream(options.emit) << proof::gameInputScript(
            o.fingers, {fmt::format("{}: the person of the level proof, waiting {:.2f} s on the home screen, seed {}",
                                    scene, trial.wait, trial.seed),
                        "play with: rolvex --input THIS --data-dir DIR (consent given, level " + std::to_string(level) +
                            " saved; rolvex-level-proof --save DIR makes one)",
                        "the proof: " + o.outcome.describe()});
        out += "  input script: " + options.emit + "\n";
    }
    if (!options.save.empty()) {
        proof::writeSavedGame(options.save, level);
        out += "  data folder: " + options.save + "\n";
    }
    return out;
}

// Runs in the child and returns everything as text, because the pipe is the way back to the
// parent. The modes are tested in a fixed order, so --person wins over --table, and --table over
// --sightings.
std::string measureLevel(const Options& options, const std::filesystem::path& dir, int level) {
    const std::string scene = "Level" + std::to_string(level) + "Scene";
    const content::LevelRegistries registries;
    if (options.person) {
        try {
            return personLevel(options, dir, level);
        } catch (const std::exception& e) {
            return scene + "\n  error: " + e.what() + "\n";
        }
    }
    if (options.table) {
        try {
            const proof::Plan plan = proof::Plan::load(proof::committedPlanFile(dir, scene));
            const auto f = proof::personFigures(registries, dir, scene, plan, level, proof::Person::MAX_SECONDS);
            // One Markdown table row a level, without a heading. Every fifth level is marked as a
            // bonus, so 5, 10 and so on up to 30.
            return fmt::format("| {}{} | {} | {:.1f} % | {:.1f} % | {:.2f} |\n", level, level % 5 == 0 ? " (bonus)" : "",
                               plan.cues.size(), f.person.share() * 100.0, f.sloppy.share() * 100.0, f.difficulty());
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
    // The target is printed for the reader and compared with nothing here. Level 10 still shows 90
    // %, level 11 shows 80 %.
    std::string out = scene + (level <= 10 ? " (target 90 %)\n" : " (target 80 %)\n");
    // The text is declared outside the try block, so the lines measured before a failure are kept
    // and the error is added below them.
    try {
        const std::filesystem::path designed = proof::designedRunFile(dir, scene);
        // A file given with --input replaces the designed run. With neither, the name stays empty
        // and the report starts with the proof's run.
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
                // Only a fixed wait gets here, since the search takes a single earliest press and
                // a range has no such value.
                proof::SearchOptions late;
                late.earliestPress = options.idle.shortest;
                const proof::SearchResult adapted = proof::searchMostForgivingRun(registries, dir, scene, late);
                // This line is measured without an idle start, because the wait is already part of
                // the run: its first press comes no sooner than the wait.
                if (adapted.won)
                    out += runLine(registries, dir, scene, level, adapted.run, "late", {});
                else
                    out += fmt::format("  late      no winning run: furthest {:.1f} of {:.1f} ({})\n",
                                       adapted.furthest, adapted.pathLength, adapted.furthestCause);
            }
        } else {
            // With --no-search the pinned run stands in for the search result and goes through the
            // same trials.
            out += runLine(registries, dir, scene, level, LevelRun::load(proof::pinnedRunFile(dir, scene)),
                           "committed", options.idle);
        }
    } catch (const std::exception& e) {
        out += std::string("  error: ") + e.what() + "\n";
    }
    return out;
}

// `whole` is the argument as given, for the error.
double seconds(const std::string& text, const std::string& whole, const std::string& flag = "--idle") {
    // If nothing can be read, s keeps its -1 and fails the range check, which covers an empty text
    // too. For "2.5s" the number ends after 3 of 4 characters, so it is refused. The range test is
    // negated as a whole so that a NaN, for which both comparisons are false, is refused as well.
    std::size_t used = 0;
    double s = -1.0;
    try {
        s = std::stod(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || !(s >= 0.0 && s <= 600.0))
        throw std::invalid_argument(flag + ": not a wait in seconds (0-600): '" + whole + "'");
    return s;
}

// Takes "2" as a fixed wait and splits "1-4" at the first dash into 1 and 4. A leading minus
// leaves the lower end empty, which seconds refuses. "3-3" is accepted and counts as fixed later,
// since the two ends are compared and not the spelling.
proof::IdleStart parseIdle(const std::string& text) {
    if (text == "home") return proof::IdleStart::homeScreen();
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return proof::IdleStart::fixed(seconds(text, text));
    const proof::IdleStart range{seconds(text.substr(0, dash), text), seconds(text.substr(dash + 1), text)};
    if (range.longest < range.shortest) throw std::invalid_argument("--idle: the range ends before it starts: " + text);
    return range;
}

// Returns false when the help is wanted and true when the program should go on; bad input throws,
// and main turns that into exit code 2. The checks on combinations wait until all arguments are
// read, so the order of the options does not matter.
bool parse(int argc, char** argv, Options& o) {
    for (int k = 1; k < argc; ++k) {
        const auto [a, attached] = engine::splitOption(argv[k]);
        bool attachedTaken = false;
        // Gives the value attached with "=" if there is one, otherwise the next argument. It must
        // be called just once for each option, as it may move k forward.
        auto value = [&]() -> std::string {
            if (attached) {
                attachedTaken = true;
                return *attached;
            }
            if (k + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            // Moving k here keeps the loop from reading the value again as an option or a level.
            return argv[++k];
        };
        if (a == "--input") o.input = value();
        else if (a == "--no-search") o.search = false;
        else if (a == "--sightings") o.sightings = true;
        else if (a == "--table") o.table = true;
        else if (a == "--idle") o.idle = parseIdle(value());
        else if (a == "--jobs") o.jobs = std::stoi(value());
        else if (a == "--person") o.person = true;
        else if (a == "--wait") {
            const std::string v = value();
            o.wait = seconds(v, v, a);
        }
        else if (a == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(value()));
        else if (a == "--emit") o.emit = value();
        else if (a == "--save") o.save = value();
        else if (a == "--make-plan") o.makePlan = true;
        else if (a == "--write") o.write = true;
        else if (a == "--content-dir") o.contentDir = value();
        else if (a == "--help" || a == "-h") return false;
        else if (a == "--version") {
            // Leaves before the defaults and the checks below, so the levels may be empty and jobs
            // still 0; main therefore handles the version before it uses either.
            o.version = true;
            return true;
        } else {
            // used tells how far the number went: "12x" gives 12 after 2 of 3 characters and is
            // refused, rather than taken as level 12.
            std::size_t used = 0;
            const int level = std::stoi(a, &used);
            if (used != a.size() || level < 1 || level > 30) throw std::invalid_argument("not a level: " + a);
            // Kept in the order given and with repeats, so "3 3" measures level 3 twice and counts
            // as two levels in the checks below.
            o.levels.push_back(level);
        }
        // Checked after the branches, when it is known whether the option asked for its value:
        // "--table=1" ends here, "--jobs=4" does not.
        if (attached && !attachedTaken) throw std::invalid_argument(a + " takes no value");
    }
    if (o.levels.empty())
        for (int l = 1; l <= 30; ++l) o.levels.push_back(l);
    if (!o.input.empty() && o.levels.size() != 1) throw std::invalid_argument("--input goes with one level");
    if ((o.wait || o.seed || !o.emit.empty() || !o.save.empty() || o.makePlan) && !o.person)
        throw std::invalid_argument("--wait, --seed, --emit, --save and --make-plan go with --person");
    // personLevel looks at the wait alone and then reads both, so this check is what makes that
    // reading valid.
    if (o.wait.has_value() != o.seed.has_value()) throw std::invalid_argument("--wait and --seed go together");
    if (o.wait && o.levels.size() != 1) throw std::invalid_argument("--wait and --seed go with one level");
    if ((!o.emit.empty() || !o.save.empty()) && !o.wait) throw std::invalid_argument("--emit and --save go with --wait");
    // Half of 8 cores gives 4. One core gives 0, as does a count that cannot be found, and the
    // lower bound lifts both to 1; with no job allowed the loop in main would never start a child.
    if (o.jobs <= 0) o.jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        // Help that was asked for goes to standard output with code 0; after an error the same
        // text goes to standard error with code 2.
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
    // Set before the forks so that each child inherits it.
    engine::Log::setQuiet(true);

    // One process a level: the engine's few process-wide services stay single-threaded.
    struct Child {
        pid_t pid;
        int fd;
    };
    // Has one slot a level, at the same index as in options.levels, which lets the parent find the
    // child for the next level to print.
    std::vector<Child> children(options.levels.size(), Child{-1, -1});
    // next is the level to start, printed the level to show, and running is the distance between
    // them. As jobs is at least 1, the inner loop always starts a child when the two are equal, so
    // the slot read below is filled.
    std::size_t next = 0, printed = 0;
    int running = 0;
    while (printed < options.levels.size()) {
        // A place becomes free only when a level is printed. With 4 jobs, levels 1 to 4 start at
        // once, and level 5 starts after level 1 is printed, even if level 3 ended first.
        while (running < options.jobs && next < options.levels.size()) {
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string text = measureLevel(options, dir, options.levels[next]);
                if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
                // Ends the child without the parent's exit handlers and without flushing its copy
                // of the output buffers; a return would carry on in the parent's loop.
                _exit(0);
            }
            // The parent must give up its write end: the read below ends only when no process
            // holds one. Doing it before the next fork also keeps later children from inheriting
            // it.
            close(fds[1]);
            children[next++] = {pid, fds[0]};
            ++running;
        }
        // Print in level order as each is ready.
        Child& c = children[printed];
        std::string text;
        char buffer[4096];
        // Read to the end before waiting for the child. A text larger than the pipe holds blocks
        // the child in write until it is read, so waiting first could leave both stuck.
        for (ssize_t n; (n = read(c.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(c.fd);
        int status = 0;
        // Collects the ended child so that it does not stay behind as a zombie while the other
        // levels run.
        waitpid(c.pid, &status, 0);
        --running;
        std::fputs(text.c_str(), stdout);
        // Shows each level as soon as its turn comes, even when the output goes to a file or a
        // pipe, and leaves no buffered text to be copied by the next fork.
        std::fflush(stdout);
        ++printed;
    }
    return 0;
}
