// A level run as input scripts carry it: what the proof writes the preview replays, a designer's
// run that does not alternate is refused with its file and line, and a hand's jitter keeps the
// order of the presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "content/proof/level_run.h"
#include "engine/input/scripted_input.h"

namespace {

using content::proof::LevelRun;

TEST(LevelRun, TheScriptItWritesReadsBackToTheSameFrames) {
    const LevelRun run = LevelRun::fromFrames({0, 37, 90, 151});
    const LevelRun back = LevelRun::parse(run.inputScript({"a comment", "another"}), "run");
    EXPECT_EQ(back.frames(), run.frames());
    EXPECT_EQ(back.presses(), 2);
    EXPECT_NEAR(back.shortestSpan(), 37 * LevelRun::FRAME, 1e-3);
}

TEST(LevelRun, ARunThatDoesNotAlternateOrCannotBeReadNamesItsFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rolvex_level_run_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"0.2 down\n1.0 down\n", "Level9Scene.txt:2: a run alternates up and down"},
        {"# starts with a release\n0.5 up\n", "Level9Scene.txt:2: a run alternates down and up"},
        {"0.2 down\n0.9 tap HomeButton\n", "Level9Scene.txt:2"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / "Level9Scene.txt";
        std::ofstream(file) << c.text;
        try {
            LevelRun::load(file);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    try {
        LevelRun::load(dir / "missing.txt");
        ADD_FAILURE() << "a missing file was read";
    } catch (const engine::InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelRun, AJitteredRunStaysInOrderWithinItsAmplitudeAndReplaysFromItsSeed) {
    // Switches closer together than twice the jitter, so a draw may try to swap them.
    const LevelRun run{{0.30, 0.40, 0.45, 2.00}};
    std::mt19937 a(7), b(7);
    for (int trial = 0; trial < 200; ++trial) {
        const LevelRun j = run.jittered(a, 0.1);
        EXPECT_EQ(j.switches, run.jittered(b, 0.1).switches);
        ASSERT_EQ(j.switches.size(), run.switches.size());
        for (std::size_t k = 0; k < j.switches.size(); ++k) {
            if (k > 0) {
                EXPECT_GE(j.switches[k], j.switches[k - 1]);
            }
            // Kept in order, a switch never comes before its own earliest time.
            EXPECT_GE(j.switches[k], run.switches[k] - 0.1 - 1e-12);
            EXPECT_LE(j.switches[k], std::max(run.switches[k] + 0.1, k > 0 ? j.switches[k - 1] : 0.0) + 1e-12);
        }
    }
}

} // namespace
