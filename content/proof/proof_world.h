#pragma once

// The world the proof plays a level in: the level scene through the preview, with many balls in
// it at once. Obstacles move by time alone, so every ball meets them exactly as a single ball
// playing the same input would. Internal to the proof.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/level_registries.h"
#include "content/preview/level_preview.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/trail_renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_system.h"
#include "engine/scene/scene_object.h"
#include "framework/helpers/touch_input_manager.h"
#include "game/flow/game_manager_script.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_collision_callback.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"

namespace content::proof::detail {

constexpr float kFrame = 1.0f / 60.0f;

// One ball in the level: the player ball template driven by its own manager, as the game drives
// the one ball of a level. A ball that plays a run has its own input, script and touch latch.
struct Probe final : PlayerCollisionCallback {
    PlayerScript* script = nullptr;
    RolvexGame::Model::GameModel model;
    std::unique_ptr<PlayerManager> manager;
    bool inUse = false;
    bool dead = false;
    bool won = false;
    bool ignoreContacts = false;  // passes through everything, noting what it touched
    const BaseEnemyScript* killer = nullptr;
    float endTime = 0.0f;
    std::map<const BaseEnemyScript*, float> touched;

    std::unique_ptr<engine::Input> input;
    std::optional<engine::ScriptedInput> scripted;
    std::optional<GameFramework::TouchInput::TouchInputManager> latch;

    float now() const { return static_cast<float>(script->engine().time().time()); }
    void handleLevelFailed(BaseEnemyScript& enemy) override {
        if (!inUse || dead || won) return;
        if (ignoreContacts) {
            touched.emplace(&enemy, now());
            return;
        }
        dead = true;
        killer = &enemy;
        endTime = now();
        manager->levelPlaying = false;
    }
    void handleLevelCompleted() override {
        if (!inUse || dead || won) return;
        won = true;
        endTime = now();
        manager->onLevelCompleted();
    }
    float distance() const { return manager->ballMoveSimulation.distanceTravelled; }
    float speed() const { return manager->ballMoveSimulation.currentSpeed; }
    bool finished() const { return dead || won; }
};

// The balls of one world: made from the player ball template under a driver, reused once out.
class ProbePool {
public:
    void attach(engine::Component& driver, const LevelRegistries& registries) {
        driver_ = &driver;
        registries_ = &registries;
        GameManagerScript* level = driver.world().findComponent<GameManagerScript>();
        if (!level || !level->playerScript()) throw std::logic_error("the level proof needs the preview's level");
        // The preview's own ball stays out of play; the probes stand in for it.
        level->playerScript()->sceneObject().setActive(false);
        path_ = level->pathScript();
        factory_ = driver.world().findComponent<PlayerBallFactoryScript>(true);
        // Probes never meet each other.
        driver.engine().system<engine::TriggerSystem>().setLayersMeet(GameConstants::PLAYER_LAYER,
                                                                      GameConstants::PLAYER_LAYER, false);
    }

    int take() {
        if (!free_.empty()) {
            const int index = free_.back();
            free_.pop_back();
            Probe& p = *probes_[index];
            p.inUse = true;
            p.dead = p.won = false;
            p.killer = nullptr;
            p.manager->levelPlaying = true;
            p.script->sceneObject().setActive(true);
            return index;
        }
        auto probe = std::make_unique<Probe>();
        engine::SceneObject& ball = driver_->world().instantiate(
            registries_->templates.get(content::templates::kPlayerBall), &driver_->transform());
        ball.setName("Probe " + std::to_string(probes_.size()));
        ball.setLayer(GameConstants::PLAYER_LAYER);
        probe->script = ball.getComponent<PlayerScript>();
        if (!probe->script) throw std::logic_error("the player ball template has no PlayerScript on its root");
        // Probes draw nothing and need no animation: only their collider meets the level.
        if (probe->script->pathTrailRenderer) probe->script->pathTrailRenderer->setEnabled(false);
        if (probe->script->playerBallAnimator) probe->script->playerBallAnimator->setEnabled(false);
        probe->script->setCollisionCallback(probe.get());
        probe->manager = std::make_unique<PlayerManager>(probe->model, *probe->script, *path_, *factory_);
        probe->manager->onLevelStart();
        probe->inUse = true;
        probes_.push_back(std::move(probe));
        return static_cast<int>(probes_.size()) - 1;
    }

    // A ball at rest at the path's start.
    int takeAtStart() {
        const int index = take();
        Probe& p = *probes_[index];
        p.manager->ballMoveSimulation.resetBallPostion(p.model.playerBall, *path_);
        p.script->updatePositionRotation(p.model.playerBall);
        return index;
    }

    void release(int index) {
        Probe& p = *probes_[index];
        p.inUse = false;
        p.script->sceneObject().setActive(false);
        free_.push_back(index);
    }

    Probe& operator[](int index) { return *probes_[index]; }
    const Probe& operator[](int index) const { return *probes_[index]; }
    const PathScript& path() const { return *path_; }

private:
    engine::Component* driver_ = nullptr;
    const LevelRegistries* registries_ = nullptr;
    const PathScript* path_ = nullptr;
    PlayerBallFactoryScript* factory_ = nullptr;
    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<int> free_;
};

// A level loaded through the preview, as `rolvex --scene NAME --preview` plays it, with one of
// the proof's drivers in it; stepped a fixed frame at a time.
template <class Driver> struct ProofWorld {
    engine::Engine engine;
    preview::LevelPreview preview;
    Driver* driver = nullptr;

    template <class... Args>
    ProofWorld(const LevelRegistries& registries, const std::filesystem::path& contentDir, const std::string& sceneName,
               Args&&... args)
        : preview(engine, registries.components, registries.templates, contentDir, sceneName) {
        preview.setRestarts(false);
        preview.start();
        driver = &engine.world().createObject("Level Proof").addComponent<Driver>(std::forward<Args>(args)...);
    }
    // Steps frames while `more` says so, up to `maxSeconds` of level time.
    template <class More> void run(float maxSeconds, More more) {
        const int frames = static_cast<int>(maxSeconds * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            engine.step(kFrame);
            if (!more()) break;
        }
    }
    float now() { return static_cast<float>(engine.time().time()); }
};


} // namespace content::proof::detail
