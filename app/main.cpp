#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/content_paths.h"
#include "content/game_command.h"
#include "content/preview/preview_command.h"
#include "engine/ads/mobile_ads.h"
#include "engine/analytics/analytics_service.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/app/data_folder_lock.h"
#include "engine/app/data_paths.h"
#include "engine/app/system_language.h"
#include "engine/app/url_opener.h"
#include "engine/audio/mixer_audio.h"
#include "engine/engine.h"
#include "engine/haptics/rumble_haptics.h"
#include "engine/log/log.h"
#include "engine/platform/loop.h"
#include "engine/ui/frame_rate_counter.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

int main(int argc, char** argv) {
    engine::CommandLine cl;
    try {
        cl = engine::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const engine::CommandLineError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return 2;
    }
    if (cl.help) {
        std::fputs(engine::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s\n", engine::Application::kProductName, engine::Application::kVersion);
        return 0;
    }

    if (!cl.lang.empty()) {
        engine::LanguageCodeResult lang = engine::parseLanguageCode(cl.lang);
        if (!lang.language) {
            std::fprintf(stderr, "rolvex: --lang: %s\n", lang.error.c_str());
            return 2;
        }
        engine::overrideSystemLanguage(*lang.language);
    }

    engine::DataPaths paths;
    try {
        paths = engine::DataPaths::resolve(cl.dataDir);
    } catch (const engine::DataPathsError& e) {
        std::fprintf(stderr, "rolvex: %s\n", e.what());
        return 2;
    }
    const bool folders = paths.create();
    // Taken before anything is written: a second copy would overwrite the first one's progress.
    std::optional<engine::DataFolderLock> lock;
    if (folders) {
        lock.emplace(paths.dataDir);
        if (lock->state() == engine::DataFolderLock::State::HeldByOther) {
            const std::string who = lock->holder().empty() ? "" : " (process " + lock->holder() + ")";
            std::fprintf(stderr, "rolvex: another copy of the game%s is using %s; close it first\n", who.c_str(),
                         paths.dataDir.c_str());
            return 3;
        }
    }
    if (folders) engine::Log::openFile(paths.stateDir + "/rolvex.log");
    if (lock && lock->state() == engine::DataFolderLock::State::Unavailable)
        engine::Log::write("Cannot lock the data folder " + paths.dataDir + " (" + lock->problem() + ")");

    std::unique_ptr<engine::ScriptedInput> script;
    if (!cl.input.empty()) {
        try {
            script = std::make_unique<engine::ScriptedInput>(engine::ScriptedInput::load(cl.input));
        } catch (const engine::InputScriptError& e) {
            std::fprintf(stderr, "rolvex: %s\n", e.what());
            return 2;
        }
    }

    // Provided before any scene is loaded, and outliving the engine: a run that starts in a level
    // initialises the haptics as it loads that level, before the window opens.
    std::optional<engine::RumbleHaptics> rumble;
    std::optional<engine::Locator<engine::Haptics>::Scoped> rumbleProvided;
    // Links open on the desktop only with a window to come back to; a headless run logs them.
    engine::SdlUrlOpener urlOpener;
    std::optional<engine::Locator<engine::UrlOpener>::Scoped> urlOpenerProvided;
    if (!cl.headless) {
        rumble.emplace();
        rumbleProvided.emplace(*rumble);
        urlOpenerProvided.emplace(urlOpener);
    }

    // Sound likewise, and headless runs stay silent; so does the web page, which has no mixer.
    std::optional<engine::MixerAudio> mixer;
    std::optional<engine::Locator<engine::Audio>::Scoped> mixerProvided;
    if constexpr (engine::MixerAudio::kAvailable) {
        if (!cl.headless) {
            mixer.emplace(content::findSoundsDir());
            mixerProvided.emplace(*mixer);
        }
    }

    engine::Engine engine;
    if (cl.seed) engine.random().seed(*cl.seed);
    if (folders) engine.system<engine::AnalyticsService>().openFile(paths.stateDir + "/analytics.jsonl");
    engine::AdNetworkBehaviour ads = cl.ads;
    ads.seed = cl.seed.value_or(std::random_device{}());
    engine.system<engine::MobileAds>().setBehaviour(ads);
    auto preferences = std::make_unique<engine::DurablePreferenceStore>(paths.dataDir, engine::Log::write);
    // A data folder deleted under the game is made again, and its lock taken again with it.
    preferences->onFolderRemade([&lock, &paths] {
        if (!lock) return true;
        lock.emplace(paths.dataDir);
        return lock->state() != engine::DataFolderLock::State::HeldByOther;
    });
    engine.setPreferences(std::move(preferences));
    if (script) script->setTapResolver(engine.system<engine::UiSystem>().tapResolver());
    // A window will show text: the font configuration is read while the level loads and the
    // window opens.
    if (!cl.headless) {
        engine.system<engine::UiSystem>().setTextRasterizer(engine::makeFontTextRasterizer(engine::FontSetUp::InBackground));
    }

    engine::LoopOptions loop;
    loop.frames = cl.frames;
    loop.script = script.get();
    loop.windowWidth = cl.windowWidth;
    loop.windowHeight = cl.windowHeight;
    loop.windowSizeGiven = cl.windowGiven;
    loop.screenshotPath = cl.screenshot;
    loop.screenshotAt = cl.at.value_or(0.0);
    loop.fixedStep = !cl.screenshot.empty() || script;
    loop.uncapped = cl.uncapped;
    if (cl.showFps) engine::FrameRateCounter::show(engine.world());
    if (cl.preview) return content::preview::runLevelPreviewCommand(engine, cl, loop);
    return content::runGameCommand(engine, cl, loop);
}
