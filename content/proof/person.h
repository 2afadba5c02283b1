#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The person plays in the proof's world, beside the open-loop runs.
#include "content/proof/level_search.h"

namespace content::proof {

// A person as the proof models them. They come from the home screen after a wait, see the screen
// a reaction time late (drawn once a trial), and each press or release they decide on lands a
// further uniform +-hand seconds off (drawn per switch). The beats never wait for them.
struct Person {
    double reactionMin = 0.20;
    double reactionMax = 0.30;
    double hand = 0.10;

    static Person typical() { return {0.20, 0.30, 0.10}; }
    // Whose losses are a level's difficulty.
    static Person sloppy() { return {0.30, 0.45, 0.25}; }
    double meanReaction() const { return (reactionMin + reactionMax) / 2.0; }

    static constexpr double WAIT_MIN = 0.5;  // seconds on the home screen
    static constexpr double WAIT_MAX = 8.0;
    static constexpr int TRIALS = 200;
    static constexpr float MAX_SECONDS = 75.0f;  // of level time, the wait included
    static double targetShare(int level) { return level <= 10 ? 0.9 : 0.8; }
};

// Something on screen a person waits for before a switch; never the clock.
struct Cue {
    enum class Kind {
        Now,    // at once
        Short,  // the ball `value` units short of the road's point nearest `target` (negative: past it)
        Turn,   // `target` at `value` (0-1) of its cycle: a bar's or carousel's half turn, a ring's
                // step between runners, a strafer's jog there and back, a glove row's punch
    };
    Kind kind = Kind::Now;
    std::string target;
    double value = 0.0;
    friend bool operator==(const Cue&, const Cue&) = default;
};

// A person's plan for a level: one cue a switch, alternately hold and let go, starting with a
// hold. Kept as text a person can read:
//   hold when 'Bar 1' is 40.0 % round (its arm 72 degrees from the road's line)
//   let go 5.20 units short of 'Bar 2'
// The words in brackets are for the reader; lines starting with '#' are comments. A cue is watched
// for once the switch before it has landed; a hold after a let-go, once the ball stands still.
struct Plan {
    std::vector<Cue> cues;

    // `describe` gives the bracketed words of a Turn cue (may be empty).
    std::string text(const std::vector<std::string>& comment,
                     const std::vector<std::string>& describe = {}) const;
    // Throws engine::InputScriptError naming the source and line for a line that is not a cue.
    static Plan parse(const std::string& text, const std::string& sourceName);
    static Plan load(const std::filesystem::path& file);
    friend bool operator==(const Plan&, const Plan&) = default;
};

// One trial: the wait on the home screen, and the seed that draws the reaction time and the hand.
struct PersonTrial {
    double wait = Person::WAIT_MIN;
    std::uint32_t seed = 0;
    // Trial `k` of a set seeded by `base`: its own seed, and a wait drawn from a stream of its own.
    static PersonTrial drawn(std::uint32_t base, int k);
};

struct PersonOutcome {
    LevelOutcome outcome;
    PersonTrial trial;
    double reaction = 0.0;
    LevelRun fingers;  // what the fingers did, in seconds from the level's first frame
};

struct PersonTrials {
    Person person;
    std::vector<PersonOutcome> outcomes;
    int wins() const;
    int trials() const { return static_cast<int>(outcomes.size()); }
    double share() const { return outcomes.empty() ? 0.0 : static_cast<double>(wins()) / trials(); }
    // "3 hit 'Bar 2', 1 stood still with no more input"
    std::string losses() const;
};

// Plays each trial of `person` following `plan`, all in one world.
PersonTrials playPerson(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                        const std::string& sceneName, const Plan& plan, const Person& person,
                        const std::vector<PersonTrial>& trials, float maxSeconds);

// The person's and the sloppier person's TRIALS, seeded by the level so they replay exactly.
struct PersonFigures {
    PersonTrials person;
    PersonTrials sloppy;
    double difficulty() const { return 1.0 - sloppy.share(); }
};
PersonFigures personFigures(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                            const std::string& sceneName, const Plan& plan, int level, float maxSeconds,
                            int trials = Person::TRIALS);

// The plan a person would follow to play `run` (switch times from the level's first frame): each
// press waits for the next moving beat in view to be where it was when the run pressed, a reaction
// time earlier; each release waits for the ball to be as far short of the next beat.
Plan planFromRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                 const std::string& sceneName, const LevelRun& run);

// Moves each cue of `start`, one at a time, to the value that wins the most trials of the person
// (the same trials for every value), for `passes` rounds.
Plan searchPlan(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                const std::string& sceneName, const Plan& start, float maxSeconds, int trials = 48,
                int passes = 2);

// The bracketed words of each cue of the plan, from the level's beats.
std::vector<std::string> describeCues(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                      const std::string& sceneName, const Plan& plan);

// The plan as kept in the repository: its figures in the comment, each cue described.
std::string planText(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                     const std::string& sceneName, const Plan& plan, const PersonFigures& figures);

// The person's plan kept in the source tree beside the proof (content/proof/runs).
std::filesystem::path committedPlanFile(const std::filesystem::path& contentDir, const std::string& sceneName);

// In the game the level's first frame is the start-up scene's second: an input script for
// `rolvex --input` starts this much earlier than the level's clock.
constexpr int GAME_FRAMES_BEFORE_LEVEL = 1;
// The fingers of a trial as an input script for the whole game, from start-up: every switch in
// the middle of the frame it lands in, so the game reads it in the very same frame.
std::string gameInputScript(const LevelRun& fingers, const std::vector<std::string>& comment);

// A data folder for such a script: consent given and `level` saved, as a player who has come
// that far leaves it.
void writeSavedGame(const std::filesystem::path& dataFolder, int level);

} // namespace content::proof
