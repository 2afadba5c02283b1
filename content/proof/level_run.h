#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace content::proof {

// A way of playing a level: the times, in seconds from the level's first frame, at which the
// finger goes down and comes up again, alternately, starting with a press. Input scripts carry
// it ("1.2083 down", "3.4583 up", ...) so the preview can replay it.
struct LevelRun {
    static constexpr double FRAME = 1.0 / 60.0;  // the headless frame

    std::vector<double> switches;

    // The script that plays the run; `comment` lines go first, each after "# ".
    std::string inputScript(const std::vector<std::string>& comment = {}) const;
    // The down and up lines of an input script (taps and positions are not part of a run).
    // Throws engine::InputScriptError for a script that does not alternate down and up.
    static LevelRun parse(const std::string& script, const std::string& sourceName);
    // The run in an input script file; throws engine::InputScriptError naming the file when it
    // cannot be read.
    static LevelRun load(const std::filesystem::path& file);

    // Switches on frames: a switch on frame f (counted from 0) reaches the input in that frame.
    static LevelRun fromFrames(const std::vector<int>& frames);
    std::vector<int> frames() const;
    static double frameTime(int frame) { return (frame + 0.5) * FRAME; }

    // The same run begun `seconds` later.
    LevelRun delayed(double seconds) const;

    // Holding from the first frame to the end.
    static LevelRun holdingAllTheWay() { return LevelRun{{0.0}}; }

    // Every switch moved by its own uniform amount within +-amplitude seconds, as a hand moves
    // them; a switch never comes before the one it follows.
    LevelRun jittered(std::mt19937& random, double amplitude) const;

    // The shortest hold or let-go between two switches (seconds); a large number with fewer
    // than two switches.
    double shortestSpan() const;
    int presses() const { return static_cast<int>((switches.size() + 1) / 2); }
};

} // namespace content::proof
