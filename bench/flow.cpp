// The game's flow through its own scenes and composition: a level scene's load until its home
// screen is on screen, and three hundred levels in a row (ten rounds of the thirty) won by script,
// with the process's memory along the way.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "content/content_paths.h"
#include "engine/log/log.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/world/player/player_manager.h"
#include "tests/support/game_session.h"

namespace {

using testsupport::GameSession;

std::filesystem::path scenes() { return content::findContentDir(content::ContentSearch::forProcess({})); }

// Resident and peak resident memory of this process in MiB, from /proc.
struct Memory {
    double rss = 0, peak = 0;
};
Memory memory() {
    std::ifstream status("/proc/self/status");
    Memory m;
    std::string key;
    double kib = 0;
    std::string unit;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kib >> unit) m.rss = kib / 1024.0;
        else if (key == "VmHWM:" && status >> kib >> unit) m.peak = kib / 1024.0;
        else status.ignore(1 << 12, '\n');
    }
    return m;
}

bool homeShown(const GameSession& session) {
    GameManagerScript* level = session.level();
    GameFramework::Views::UIView* home = level ? level->uiViewsManager()->getView(GameConstants::HOME_VIEW) : nullptr;
    return home && home->sceneObject().activeInHierarchy();
}

// From asking for the level's scene to the frame that first shows its home screen (0.2 s of game
// time after the level's first frame, as the home screen waits that long).
void BM_LevelSceneToHomeScreen(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameSession session(scenes());
    const std::string scene = "Level" + std::to_string(state.range(0)) + "Scene";
    int frames = 0;
    for (auto _ : state) {
        session.open(scene);
        frames = 0;
        while (!homeShown(session) && frames < 120) {
            session.frames(1);
            ++frames;
        }
        if (!homeShown(session)) {
            state.SkipWithError("the home screen never showed");
            break;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelSceneToHomeScreen)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond);

// Ten rounds of the thirty levels: each is started from its home screen, rolled for a second,
// won by a scripted goal contact, and its reward claimed; the rate prompt is put off.
void BM_ThreeHundredLevels(benchmark::State& state) {
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        GameSession session(scenes());
        session.preferences().setString(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
        session.open("StartupScene");
        for (int played = 1; played <= 300; ++played) {
            if (!session.until([&] { return homeShown(session); })) {
                state.SkipWithError(("level " + std::to_string(played) + ": no home screen").c_str());
                return;
            }
            GameManagerScript& level = *session.level();
            session.press();
            session.seconds(1.0f);
            session.release();
            level.handleLevelCompleted();
            if (!session.tapWhenShown("ClaimButton")) {
                state.SkipWithError(("level " + std::to_string(played) + ": no claim button").c_str());
                return;
            }
            session.until([&] { return session.shows("LaterButton") || session.level() != &level; });
            if (session.shows("LaterButton")) session.tap("LaterButton");
            session.until([&] { return session.level() && session.level() != &level; });
            if (played % 30 == 0) {
                const Memory m = memory();
                state.counters["rss_MiB_after_" + std::to_string(played)] = m.rss;
                state.counters["peak_MiB_after_" + std::to_string(played)] = m.peak;
            }
        }
        state.counters["display_level"] = std::stod(session.pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT));
    }
}
BENCHMARK(BM_ThreeHundredLevels)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
