#pragma once

// The whole game, headless, through its own scenes and composition: a session starts at the
// start-up scene (or any scene), steps fixed frames and taps UI objects by name as `T tap NAME`
// scripts do. Settings live in memory unless a store is given. Shared by the flow's tests and
// benchmarks.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/level_registries.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager_script.h"

namespace testsupport {

class GameSession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `scenes`: the folder of scene files (the game's own: content::findContentDir).
    explicit GameSession(std::filesystem::path scenes, std::unique_ptr<engine::PreferenceStore> preferences = nullptr)
        : files_(std::move(scenes), registries_.components, registries_.templates) {
        engine_ = std::make_unique<engine::Engine>();
        if (preferences) engine_->setPreferences(std::move(preferences));
        engine_->world().addSceneSource(files_);
        engine_->input().setScreenSize({720.0f, 1280.0f});
    }
    ~GameSession() {
        engine_->shutdown();
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    engine::PreferenceStore& preferences() { return engine_->preferences(); }
    std::string pref(std::string_view key) { return preferences().getString(key); }

    // Loads a scene now; its first frame runs with the next step.
    void open(const std::string& scene) { engine_->world().loadSceneNow(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Steps until `done` holds, at most `maxSeconds` of game time; answers whether it held.
    bool until(const std::function<bool()>& done, float maxSeconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
            if (done()) return true;
            engine_->step(kFrame);
        }
        return done();
    }

    std::string scene() const { return engine_->world().activeScene().name(); }
    // The running level's script once it has built the level; null otherwise.
    GameManagerScript* level() const {
        GameManagerScript* gm = engine_->world().findComponent<GameManagerScript>();
        return gm && gm->built() ? gm : nullptr;
    }
    // Whether an active UI object of that name is on screen.
    bool shows(const std::string& name) { return engine_->system<engine::UiSystem>().tapResolver()(name).has_value(); }

    // A finger down and up again at the centre of the named active UI object, as a script's
    // `T tap NAME` is (a second finger while press() holds the first); false when there is none.
    bool tap(const std::string& name) {
        const std::optional<engine::Vec2> at = engine_->system<engine::UiSystem>().tapResolver()(name);
        if (!at) return false;
        engine_->input().press(engine::Input::kScriptTap, *at);
        frames(1);
        engine_->input().release(engine::Input::kScriptTap);
        frames(1);
        return true;
    }
    // Waits for the named object to show, then taps it.
    bool tapWhenShown(const std::string& name, float maxSeconds = 10.0f) {
        return until([&] { return shows(name); }, maxSeconds) && tap(name);
    }
    void press(engine::Vec2 at = {360.0f, 900.0f}) { engine_->input().press(engine::Input::kScript, at); }
    void release() { engine_->input().release(engine::Input::kScript); }

private:
    content::LevelRegistries registries_;
    engine::FileSceneSource files_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
