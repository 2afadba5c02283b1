/*
 * Converts runs between switch times, input script text and frame numbers, and shifts or jitters
 * them. A switch's kind is not stored: it follows from its index, even for down and odd for up, so
 * order and count must be kept.
 */
#include "content/proof/level_run.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "engine/input/scripted_input.h"

namespace content::proof {

std::string LevelRun::inputScript(const std::vector<std::string>& comment) const {
    std::string text;
    for (const std::string& line : comment) text += "# " + line + "\n";
    // Negative times are written as 0. Four decimals are enough for runs from fromFrames(), whose
    // switches lie in mid-frame, about 0.0083 s from either edge.
    for (std::size_t k = 0; k < switches.size(); ++k)
        text += fmt::format("{:.4f} {}\n", std::max(0.0, switches[k]), k % 2 == 0 ? "down" : "up");
    return text;
}

namespace {

LevelRun fromScript(const engine::ScriptedInput& input, const std::string& sourceName) {
    LevelRun run;
    for (const auto& e : input.events()) {
        // The count so far gives the kind that must come next: after one down only an up is
        // accepted. A script may end while the finger is down.
        const bool down = run.switches.size() % 2 == 0;
        if (e.kind == engine::ScriptedInput::Kind::Tap || (e.kind == engine::ScriptedInput::Kind::Down) != down)
            throw engine::InputScriptError(sourceName + ":" + std::to_string(e.line) + ": a run alternates " +
                                           (down ? "down" : "up") + " and " + (down ? "up" : "down"));
        run.switches.push_back(e.time);
    }
    return run;
}

} // namespace

LevelRun LevelRun::parse(const std::string& script, const std::string& sourceName) {
    return fromScript(engine::ScriptedInput::parse(script, sourceName), sourceName);
}

LevelRun LevelRun::load(const std::filesystem::path& file) {
    return fromScript(engine::ScriptedInput::load(file.string()), file.string());
}

LevelRun LevelRun::fromFrames(const std::vector<int>& frames) {
    LevelRun run;
    for (int f : frames) run.switches.push_back(frameTime(f));
    return run;
}

// A switch at 0.1 s is 6 frames in; the 1e-6 keeps a rounding error from making that 7, and the
// result is frame 5. A switch at 0 would give -1 and is raised to 0.
std::vector<int> LevelRun::frames() const {
    std::vector<int> out;
    // The frame whose end is the first at or after the switch (ScriptedInput's rule).
    for (double t : switches) out.push_back(std::max(0, static_cast<int>(std::ceil(t / FRAME - 1e-6)) - 1));
    return out;
}

LevelRun LevelRun::delayed(double seconds) const {
    LevelRun out = *this;
    for (double& t : out.switches) t += seconds;
    return out;
}

LevelRun LevelRun::jittered(std::mt19937& random, double amplitude) const {
    std::uniform_real_distribution<double> by(-amplitude, amplitude);
    LevelRun out;
    double last = 0.0;
    for (double t : switches) {
        // With switches at 1.00 and 1.05 moved by +0.06 and -0.04, the second would land at 1.01
        // and is held at 1.06.
        last = std::max(last, std::max(0.0, t + by(random)));
        out.switches.push_back(last);
    }
    return out;
}

double LevelRun::shortestSpan() const {
    double shortest = std::numeric_limits<double>::max();
    for (std::size_t k = 1; k < switches.size(); ++k) shortest = std::min(shortest, switches[k] - switches[k - 1]);
    return shortest;
}

} // namespace content::proof
