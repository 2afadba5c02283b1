#include "content/proof/level_search.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "content/level_registries.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/trail_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_system.h"
#include "engine/scene/scene_object.h"
#include "game/flow/game_manager_script.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_collision_callback.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"

namespace content::proof {

using preview::LevelPreview;

std::string LevelRun::inputScript() const {
    std::string text = "# hold (down) and let go (up), decided every 0.1 s\n";
    bool down = false;
    for (std::size_t k = 0; k < holds.size(); ++k) {
        if (holds[k] == down) continue;
        down = holds[k];
        text += fmt::format("{:.1f} {}\n", static_cast<double>(k) * DECISION_SECONDS, down ? "down" : "up");
    }
    return text;
}

LevelRun LevelRun::holdingAllTheWay(int decisions) {
    LevelRun run;
    run.holds.assign(static_cast<std::size_t>(std::max(decisions, 1)), true);
    return run;
}

namespace {

// One candidate ball: the player ball template driven by its own manager, as the game drives
// the one ball of a level.
struct Probe final : PlayerCollisionCallback {
    PlayerScript* script = nullptr;
    RolvexGame::Model::GameModel model;
    std::unique_ptr<PlayerManager> manager;
    bool inUse = false;
    bool dead = false;
    bool won = false;
    const BaseEnemyScript* killer = nullptr;

    void handleLevelFailed(BaseEnemyScript& enemy) override {
        if (!inUse || dead) return;
        dead = true;
        killer = &enemy;
    }
    void handleLevelCompleted() override {
        if (inUse) won = true;
    }
    float distance() const { return manager->ballMoveSimulation.distanceTravelled; }
    float speed() const { return manager->ballMoveSimulation.currentSpeed; }
};

// Runs after the level's GameManagerScript in every frame: branches the candidates at each
// decision and moves each of them by its current decision.
class SearchDriver final : public engine::Component {
public:
    SearchDriver(const LevelRegistries& registries, const SearchOptions& options)
        : registries_(registries), options_(options) {}

    struct Node {
        int parent;
        bool hold;
    };
    struct Candidate {
        int probe;
        int node;  // its latest decision
    };

    void start() override {
        GameManagerScript* level = engine().world().findComponent<GameManagerScript>();
        if (!level || !level->playerScript()) throw std::logic_error("the level search needs the preview's level");
        // The preview's own ball stays out of play; the candidates stand in for it.
        level->playerScript()->sceneObject().setActive(false);
        path_ = level->pathScript();
        factory_ = world().findComponent<PlayerBallFactoryScript>(true);
        // Candidates never meet each other.
        engine().system<engine::TriggerSystem>().setLayersMeet(GameConstants::PLAYER_LAYER,
                                                               GameConstants::PLAYER_LAYER, false);
        const int first = takeProbe();
        probes_[first]->manager->ballMoveSimulation.resetBallPostion(probes_[first]->model.playerBall, *path_);
        candidates_.push_back({first, -1});
    }

    void update() override {
        const int frame = frame_++;
        dropDead();
        // A scripted press or release at k tenths of a second reaches the input in the frame that
        // ends at that time or after it, the frame numbered 6k - 1 from 0: decision k starts there.
        if (frame == 0 || (frame + 1) % LevelRun::FRAMES_PER_DECISION == 0) branch();
        for (const Candidate& c : candidates_)
            probes_[c.probe]->manager->updatePlayerBallMovement(nodes_[c.node].hold);
    }

    // After a frame: the winning candidate's decisions, if one reached the goal.
    bool findWinner(LevelRun& run) const {
        for (const Candidate& c : candidates_) {
            const Probe& p = *probes_[c.probe];
            if (!p.won || p.dead) continue;
            std::vector<bool> holds;
            for (int n = c.node; n >= 0; n = nodes_[n].parent) holds.push_back(nodes_[n].hold);
            run.holds.assign(holds.rbegin(), holds.rend());
            return true;
        }
        return false;
    }

    bool exhausted() const {
        for (const Candidate& c : candidates_)
            if (!probes_[c.probe]->dead) return false;
        return true;
    }
    float pathLength() const { return path_->getPathLength(); }
    float furthest() const { return furthest_; }
    const std::string& furthestCause() const { return furthestCause_; }
    long long candidateSteps() const { return candidateSteps_; }

private:
    int takeProbe() {
        if (!free_.empty()) {
            const int index = free_.back();
            free_.pop_back();
            Probe& p = *probes_[index];
            p.inUse = true;
            p.dead = p.won = false;
            p.killer = nullptr;
            p.script->sceneObject().setActive(true);
            return index;
        }
        auto probe = std::make_unique<Probe>();
        engine::SceneObject& ball = world().instantiate(
            registries_.templates.get(content::templates::kPlayerBall), &transform());
        ball.setName("Candidate " + std::to_string(probes_.size()));
        ball.setLayer(GameConstants::PLAYER_LAYER);
        probe->script = ball.getComponent<PlayerScript>();
        if (!probe->script) throw std::logic_error("the player ball template has no PlayerScript on its root");
        // Candidates draw nothing and need no animation: only their collider meets the level.
        if (probe->script->pathTrailRenderer) probe->script->pathTrailRenderer->setEnabled(false);
        if (probe->script->playerBallAnimator) probe->script->playerBallAnimator->setEnabled(false);
        probe->script->setCollisionCallback(probe.get());
        probe->manager = std::make_unique<PlayerManager>(probe->model, *probe->script, *path_, *factory_);
        probe->manager->onLevelStart();
        probe->inUse = true;
        probes_.push_back(std::move(probe));
        return static_cast<int>(probes_.size()) - 1;
    }

    void releaseProbe(int index) {
        Probe& p = *probes_[index];
        p.inUse = false;
        p.script->sceneObject().setActive(false);
        free_.push_back(index);
    }

    void dropDead() {
        std::erase_if(candidates_, [this](const Candidate& c) {
            Probe& p = *probes_[c.probe];
            if (!p.dead) return false;
            if (p.distance() >= furthestDeath_) {
                furthestDeath_ = p.distance();
                furthestCause_ = p.killer ? "hit '" + p.killer->sceneObject().name() + "'" : "hit an obstacle";
            }
            releaseProbe(c.probe);
            return true;
        });
    }

    // Keeps a spread of the candidates, furthest first, then gives each a hold and a let-go child.
    void branch() {
        std::sort(candidates_.begin(), candidates_.end(), [this](const Candidate& a, const Candidate& b) {
            const Probe& p = *probes_[a.probe];
            const Probe& q = *probes_[b.probe];
            if (p.distance() != q.distance()) return p.distance() > q.distance();
            return p.speed() > q.speed();
        });
        kept_.clear();
        long long bin = -1;
        int counts[8] = {};
        const Probe* previous = nullptr;
        for (const Candidate& c : candidates_) {
            const Probe& p = *probes_[c.probe];
            furthest_ = std::max(furthest_, p.distance());
            // The same state reached by two runs: one is enough.
            const bool same = previous && std::abs(previous->distance() - p.distance()) < 1e-4f &&
                              std::abs(previous->speed() - p.speed()) < 1e-4f;
            const long long b = static_cast<long long>(std::floor(p.distance() / options_.binLength));
            if (b != bin) {
                bin = b;
                std::fill(std::begin(counts), std::end(counts), 0);
            }
            const int cls = std::clamp(static_cast<int>(p.speed() / options_.speedClass), 0, 7);
            if (same || counts[cls] >= options_.perBin || static_cast<int>(kept_.size()) >= options_.beamWidth) {
                releaseProbe(c.probe);
                continue;
            }
            ++counts[cls];
            kept_.push_back(c);
            previous = &p;
        }
        candidates_.clear();
        for (const Candidate& c : kept_) {
            const int hold = static_cast<int>(nodes_.size());
            nodes_.push_back({c.node, true});
            nodes_.push_back({c.node, false});
            candidates_.push_back({c.probe, hold});
            // The let-go child starts from the very same state in a ball of its own.
            const int other = takeProbe();
            Probe& from = *probes_[c.probe];
            Probe& to = *probes_[other];
            to.manager->ballMoveSimulation = from.manager->ballMoveSimulation;
            to.model.playerBall = from.model.playerBall;
            to.script->updatePositionRotation(to.model.playerBall);
            candidates_.push_back({other, hold + 1});
        }
        candidateSteps_ += static_cast<long long>(candidates_.size());
    }

    const LevelRegistries& registries_;
    SearchOptions options_;
    const PathScript* path_ = nullptr;
    PlayerBallFactoryScript* factory_ = nullptr;
    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<int> free_;
    std::vector<Node> nodes_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> kept_;
    int frame_ = 0;
    float furthest_ = 0.0f;
    float furthestDeath_ = 0.0f;
    std::string furthestCause_;  // of the furthest candidate that died
    long long candidateSteps_ = 0;
};

} // namespace

namespace {

SearchResult searchOnce(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                        const std::string& sceneName, const SearchOptions& options) {
    engine::Engine engine;
    LevelPreview preview(engine, registries.components, registries.templates, contentDir, sceneName);
    preview.setRestarts(false);
    preview.start();
    auto& driver = engine.world().createObject("Level Search").addComponent<SearchDriver>(registries, options);

    constexpr float kFrame = 1.0f / 60.0f;
    SearchResult result;
    const int maxFrames = static_cast<int>(options.maxSeconds * 60.0f);
    for (int frame = 0; frame < maxFrames; ++frame) {
        engine.step(kFrame);
        if (driver.findWinner(result.run)) {
            result.won = true;
            result.time = static_cast<float>(engine.time().time());
            break;
        }
        if (driver.exhausted()) {
            result.time = static_cast<float>(engine.time().time());
            break;
        }
        result.time = static_cast<float>(engine.time().time());
    }
    result.pathLength = driver.pathLength();
    result.furthest = result.won ? result.pathLength : driver.furthest();
    result.furthestCause = result.won ? std::string() : driver.furthestCause();
    if (!result.won && result.furthestCause.empty()) result.furthestCause = "ran out of time";
    result.candidateSteps = driver.candidateSteps();
    result.beamWidth = options.beamWidth;
    return result;
}

} // namespace

SearchResult searchWinningRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                              const std::string& sceneName, const SearchOptions& options) {
    SearchOptions attempt = options;
    attempt.beamWidth = std::max(1, attempt.beamWidth);
    long long steps = 0;
    for (;;) {
        SearchResult result = searchOnce(registries, contentDir, sceneName, attempt);
        steps += result.candidateSteps;
        result.candidateSteps = steps;
        if (result.won || attempt.beamWidth * 2 > options.maxBeamWidth) return result;
        attempt.beamWidth *= 2;
    }
}

LevelOutcome playRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                     const std::string& sceneName, const LevelRun& run, int maxFrames) {
    engine::Engine engine;
    LevelPreview preview(engine, registries.components, registries.templates, contentDir, sceneName);
    preview.start();
    engine::ScriptedInput script = engine::ScriptedInput::parse(run.inputScript(), sceneName + " run");
    engine::LoopOptions loop;
    loop.frames = maxFrames;
    loop.script = &script;
    return runPreviewHeadless(engine, preview, loop);
}

} // namespace content::proof
