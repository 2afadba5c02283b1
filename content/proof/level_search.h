#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/preview/level_preview.h"

namespace content {
struct LevelRegistries;
} // namespace content

namespace content::proof {

using preview::LevelOutcome;

// A way of playing a level: hold or let go, decided every tenth of a second from its first frame.
struct LevelRun {
    static constexpr float DECISION_SECONDS = 0.1f;
    static constexpr int FRAMES_PER_DECISION = 6;  // at the headless 60 frames a second

    std::vector<bool> holds;

    // The input script that plays the run ("0.0 down", "1.3 up", ...): the finger goes down or up
    // only where the decision changes.
    std::string inputScript() const;
    // Holding from the first frame to the end.
    static LevelRun holdingAllTheWay(int decisions);
};

struct SearchOptions {
    int beamWidth = 24;         // candidates kept at each decision, each trying hold and let go
    int maxBeamWidth = 96;      // a search that finds nothing starts over with twice the beam, up to this
    float binLength = 1.0f;     // candidates closer than this along the path compete...
    float speedClass = 3.0f;    // ... unless their speeds differ by a class
    int perBin = 1;             // most candidates kept per stretch and speed class
    float maxSeconds = 150.0f;  // give up after this much level time
};

struct SearchResult {
    bool won = false;
    LevelRun run;               // the winning run, when found
    float time = 0.0f;          // level time at the goal (or when the search gave up)
    float furthest = 0.0f;      // furthest distance any candidate reached
    float pathLength = 0.0f;
    std::string furthestCause;  // what stopped the furthest candidate, when none won
    long long candidateSteps = 0;  // candidates times decisions simulated, over every try
    int beamWidth = 0;          // of the try that ended the search

    int decisionSteps() const { return static_cast<int>(run.holds.size()); }
};

// Looks for a winning run of the level by beam search over hold and let-go decisions. It plays
// the level scene as the preview does, with many candidate balls in the one world: obstacles
// move by time alone, so every candidate meets them exactly as a single ball playing the same
// decisions would. Candidates that touch an obstacle drop out; the first to reach the goal wins.
// Throws engine::SceneError when the scene cannot be loaded.
SearchResult searchWinningRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                              const std::string& sceneName, const SearchOptions& options = {});

// Plays the run through the preview, headless, with scripted touches, as `rolvex --scene NAME
// --preview --headless --input FILE` would.
LevelOutcome playRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                     const std::string& sceneName, const LevelRun& run, int maxFrames);

} // namespace content::proof
