#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/preview/level_preview.h"
#include "content/proof/level_run.h"

namespace content {
struct LevelRegistries;
} // namespace content

namespace content::proof {

using preview::LevelOutcome;

// How a person plays, as the proof models them: each press and release lands within
// JITTER seconds either side of where they meant it, and nobody holds or lets go for less than
// SHORTEST_SPAN.
struct HumanModel {
    static constexpr double JITTER = 0.1;
    static constexpr double SHORTEST_SPAN = 0.5;
    static constexpr int TRIALS = 100;
    // A danger comes into the camera's view at least this long before the ball, at top speed,
    // comes within a unit of it.
    static constexpr float REACTION = 0.75f;
    // A hand this far off: the share of such runs that lose is the level's difficulty.
    static constexpr double SLOPPY_JITTER = 0.25;
    // Shares a level's most forgiving run must reach at JITTER: 90 % on levels 1-10, 80 % later.
    static double targetShare(int level) { return level <= 10 ? 0.9 : 0.8; }
};

// How long a player waits before the first press. In the game the level's clock runs from the
// scene's load while the home screen is up, so the first press meets the beats at whatever phase
// the wait leaves them. Each trial draws its wait uniformly from [shortest, longest]; none is the
// preview's start.
struct IdleStart {
    double shortest = 0.0;
    double longest = 0.0;
    static IdleStart fixed(double seconds) { return {seconds, seconds}; }
    // The home screen takes a press no sooner than about half a second after the load; a wait of
    // up to eight seconds spans the levels' timed beats (waits of 1.5-3 s) several times over,
    // so the phases come out near even.
    static IdleStart homeScreen() { return {0.5, 8.0}; }
    bool any() const { return longest > 0.0; }
};

struct SearchOptions {
    int beamWidth = 24;         // candidates kept at each decision, each trying hold and let go
    int maxBeamWidth = 48;      // a search that finds nothing starts over with twice the beam, up to this
    // Each candidate is two balls, the second this many decisions behind; a search that finds
    // nothing with the widest beam starts over without the lag.
    int lagDecisions = 3;
    float binLength = 1.0f;     // candidates closer than this along the path compete...
    float speedClass = 3.0f;    // ... unless their speeds differ by a class
    int perBin = 1;             // most candidates kept per stretch and speed class
    float maxSeconds = 150.0f;  // give up after this much level time
    int minSpanDecisions = 5;   // a candidate holds or lets go for at least this many decisions
    int winners = 6;            // winning runs collected before the most forgiving is chosen
    float moreSeconds = 6.0f;   // ... or until this long after the first win
    // Jittered trials each candidate gets at a first look; the best `finalists` of them then get
    // `screeningTrials` each, the same hands for all: enough to tell a run that wins 85 % from
    // one that wins 90 %.
    int firstLookTrials = 40;
    int finalists = 3;
    int screeningTrials = 200;
    int polishPasses = 3;       // rounds of moving each switch to the middle of its window
    // No press before this (seconds): a player who comes from the home screen late and then
    // plays to what the beats do.
    double earliestPress = 0.0;
};

// One switch of a run and how far it can move, the others kept, with the run still winning.
struct SwitchWindow {
    double time = 0.0;
    double early = 0.0;  // seconds it can come earlier (up to the searched limit)
    double late = 0.0;   // seconds it can come later
    double width() const { return early + late; }
};

struct JitterTrials {
    int trials = 0;
    int wins = 0;
    double amplitude = 0.0;
    std::uint32_t seed = 0;
    IdleStart idle;
    std::vector<LevelRun> runs;          // the jittered runs, in trial order
    std::vector<LevelOutcome> outcomes;  // how each ended
    double share() const { return trials ? static_cast<double>(wins) / trials : 0.0; }
};

struct SearchResult {
    bool won = false;
    LevelRun run;               // the most forgiving winning run, when found
    float time = 0.0f;          // level time at the goal (or when the search gave up)
    float furthest = 0.0f;      // furthest distance any candidate reached
    float pathLength = 0.0f;
    std::string furthestCause;  // what stopped the furthest candidate, when none won
    int winnersCompared = 0;
    std::vector<SwitchWindow> windows;  // of the chosen run's switches
};

// Looks for the most forgiving winning run of the level. A beam search over hold and let-go
// decisions every tenth of a second, holding or letting go for at least SHORTEST_SPAN, collects
// several winning runs; each is tried with jittered switches, the best ones have every switch
// moved to the middle of the times at which the run still wins, and the one that wins the most
// jittered trials is chosen. It plays the level scene as the preview does, with many balls in the
// one world: obstacles move by time alone, so every ball meets them exactly as a single ball
// playing the same run would. Throws engine::SceneError when the scene cannot be loaded.
SearchResult searchMostForgivingRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                    const std::string& sceneName, const SearchOptions& options = {});

// The designed run of a level, written by the level generator beside the scenes.
std::filesystem::path designedRunFile(const std::filesystem::path& contentDir, const std::string& sceneName);
// The pinned run: the most forgiving open-loop run the proof found, kept in the source tree beside
// the proof (content/proof/pinned) for scenes read from content/scenes, to check that the preview
// replays a run exactly.
std::filesystem::path pinnedRunFile(const std::filesystem::path& contentDir, const std::string& sceneName);

// Plays every run in one world, each ball through its own scripted input and touch latch as the
// game reads them, and tells how each ended, as a preview playing it alone would.
std::vector<LevelOutcome> playTogether(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                       const std::string& sceneName, const std::vector<LevelRun>& runs,
                                       float maxSeconds);

// `trials` copies of the run, each switch jittered uniformly within +-amplitude, from `seed`.
JitterTrials jitterTrials(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                          const std::string& sceneName, const LevelRun& run, int trials, double amplitude,
                          std::uint32_t seed, float maxSeconds);

// A run as a person's hands play it, in trials seeded by the level so they replay exactly. With an
// idle start each trial also waits before its first press; the hands stay those of the trial
// without the wait, so the two sets of figures differ by the wait alone.
struct RunFigures {
    JitterTrials person;  // TRIALS at JITTER, seeded by the level
    JitterTrials sloppy;  // TRIALS at SLOPPY_JITTER
    // The share of sloppy hands that lose: 0 for a level anyone wins, towards 1 as the windows
    // close in on the person's jitter.
    double difficulty() const { return 1.0 - sloppy.share(); }
};
RunFigures runFigures(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                      const std::string& sceneName, const LevelRun& run, int level, float maxSeconds,
                      const IdleStart& idle = {});

// Plays the run through the preview, headless, with scripted touches, as `rolvex --scene NAME
// --preview --headless --input FILE` would.
LevelOutcome playRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                     const std::string& sceneName, const LevelRun& run, int maxFrames);

// When each danger of the level (every obstacle and character) first shows in the main camera
// and when a ball holding at top speed, passing through everything, first comes within a unit of
// it. Dangers the ball never comes near are left out.
struct DangerSighting {
    std::string name;
    float seen = 0.0f;
    float reached = 0.0f;
    float warning() const { return reached - seen; }
};
std::vector<DangerSighting> dangerSightings(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                            const std::string& sceneName);

} // namespace content::proof
