#include "content/proof/level_search.h"

#include "content/content_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "content/level_registries.h"
#include "content/proof/proof_world.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/trail_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "framework/helpers/touch_input_manager.h"
#include "game/flow/game_manager_script.h"
#include "game/model/game_constants.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_collision_callback.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"

namespace content::proof {

using preview::LevelPreview;
using namespace detail;

namespace {
constexpr int kFramesPerDecision = 6;  // the search decides every tenth of a second


// The proof's drivers run after the level's GameManagerScript in every frame, as the game's
// own ball would be moved.
//
// Each candidate of the search is two balls playing the same decisions, the second LAG frames
// behind the first: a candidate lives only while both do, so the run it makes, played half the
// lag later, survives any of its switches coming up to half the lag early or late.
class SearchDriver final : public engine::Component {
public:
    SearchDriver(const LevelRegistries& registries, const SearchOptions& options)
        : registries_(registries), options_(options), lagDecisions_(options.lagDecisions),
          lag_(options.lagDecisions * kFramesPerDecision) {}

    struct Node {
        int parent;
        bool hold;
        int span;  // decisions since the hold last changed, this one included
    };
    struct Candidate {
        int lead;
        int lag;
        int node;  // its latest decision
    };

    void start() override {
        pool_.attach(*this, registries_);
        candidates_.push_back({pool_.takeAtStart(), pool_.takeAtStart(), -1});
        waitDecisions_ = static_cast<int>(std::ceil(options_.earliestPress * 10.0 - 1e-6));
    }

    void update() override {
        const int frame = frame_++;
        collectWinners();
        dropDead();
        // A scripted press or release at k tenths of a second reaches the input in the frame that
        // ends at that time or after it, the frame numbered 6k - 1 from 0: decision k starts there.
        if (frame == 0 || (frame + 1) % kFramesPerDecision == 0) branch();
        for (const Candidate& c : candidates_) {
            pool_[c.lead].manager->updatePlayerBallMovement(nodes_[c.node].hold);
            const int behind = ancestor(c.node, lagDecisions_);
            pool_[c.lag].manager->updatePlayerBallMovement(behind >= 0 && nodes_[behind].hold);
        }
    }

    void collectWinners() {
        std::erase_if(candidates_, [this](const Candidate& c) {
            if (!pool_[c.lag].won || pool_[c.lead].dead || pool_[c.lag].dead) return false;
            winners_.push_back(runOf(c.node));
            pool_.release(c.lead);
            pool_.release(c.lag);
            return true;
        });
    }

    const std::vector<LevelRun>& winners() const { return winners_; }
    bool exhausted() const { return candidates_.empty(); }
    float pathLength() const { return pool_.path().getPathLength(); }
    float furthest() const { return furthest_; }
    const std::string& furthestCause() const { return furthestCause_; }

private:
    int ancestor(int node, int up) const {
        for (; up > 0 && node >= 0; --up) node = nodes_[node].parent;
        return node;
    }

    // The switches of the decisions that led to a node, played half the lag late: the middle of
    // the times the two balls proved.
    LevelRun runOf(int node) const {
        std::vector<bool> holds;
        for (int n = node; n >= 0; n = nodes_[n].parent) holds.push_back(nodes_[n].hold);
        std::reverse(holds.begin(), holds.end());
        std::vector<int> frames;
        bool down = false;
        for (std::size_t k = 0; k < holds.size(); ++k) {
            if (holds[k] == down) continue;
            down = holds[k];
            frames.push_back((k == 0 ? 0 : static_cast<int>(k) * kFramesPerDecision - 1) + lag_ / 2);
        }
        return LevelRun::fromFrames(frames);
    }

    void dropDead() {
        std::erase_if(candidates_, [this](const Candidate& c) {
            Probe& lead = pool_[c.lead];
            Probe& lag = pool_[c.lag];
            if (!lead.dead && !lag.dead) return false;
            const Probe& p = lead.dead ? lead : lag;
            if (p.distance() >= furthestDeath_) {
                furthestDeath_ = p.distance();
                furthestCause_ = p.killer ? "hit '" + p.killer->sceneObject().name() + "'" : "hit an obstacle";
            }
            pool_.release(c.lead);
            pool_.release(c.lag);
            return true;
        });
    }

    int copyOf(int from) {
        const int ball = pool_.take();
        Probe& source = pool_[from];
        Probe& to = pool_[ball];
        to.manager->ballMoveSimulation = source.manager->ballMoveSimulation;
        to.model.playerBall = source.model.playerBall;
        to.won = source.won;
        to.manager->levelPlaying = source.manager->levelPlaying;
        to.script->updatePositionRotation(to.model.playerBall);
        return ball;
    }

    // Keeps a spread of the candidates, furthest first, then gives each a hold and a let-go child
    // (only the same decision again while it has held or let go for less than the shortest span).
    void branch() {
        std::sort(candidates_.begin(), candidates_.end(), [this](const Candidate& a, const Candidate& b) {
            const Probe& p = pool_[a.lag];
            const Probe& q = pool_[b.lag];
            if (p.distance() != q.distance()) return p.distance() > q.distance();
            return p.speed() > q.speed();
        });
        kept_.clear();
        long long bin = -1;
        int counts[8] = {};
        const Probe* previous = nullptr;
        const Probe* previousLead = nullptr;
        for (const Candidate& c : candidates_) {
            const Probe& p = pool_[c.lag];
            const Probe& lead = pool_[c.lead];
            furthest_ = std::max(furthest_, lead.distance());
            // The same state reached by two runs: one is enough.
            const bool same = previous && std::abs(previous->distance() - p.distance()) < 1e-4f &&
                              std::abs(previous->speed() - p.speed()) < 1e-4f &&
                              std::abs(previousLead->distance() - lead.distance()) < 1e-4f &&
                              std::abs(previousLead->speed() - lead.speed()) < 1e-4f;
            const long long b = static_cast<long long>(std::floor(p.distance() / options_.binLength));
            if (b != bin) {
                bin = b;
                std::fill(std::begin(counts), std::end(counts), 0);
            }
            const int cls = std::clamp(static_cast<int>(lead.speed() / options_.speedClass), 0, 7);
            if (same || counts[cls] >= options_.perBin || static_cast<int>(kept_.size()) >= options_.beamWidth) {
                pool_.release(c.lead);
                pool_.release(c.lag);
                continue;
            }
            ++counts[cls];
            kept_.push_back(c);
            previous = &p;
            previousLead = &lead;
        }
        candidates_.clear();
        // Until the earliest press every candidate lets go.
        const bool waiting = decision_++ < waitDecisions_;
        for (const Candidate& c : kept_) {
            const bool hold = c.node >= 0 && nodes_[c.node].hold;
            const int span = c.node >= 0 ? nodes_[c.node].span : options_.minSpanDecisions;
            const bool mayChange = !waiting && (c.node < 0 || span >= options_.minSpanDecisions);
            const int same = static_cast<int>(nodes_.size());
            nodes_.push_back({c.node, c.node < 0 ? !waiting : hold,
                              c.node < 0 ? (waiting ? options_.minSpanDecisions : 1) : span + 1});
            candidates_.push_back({c.lead, c.lag, same});
            if (!mayChange) continue;
            const int other = static_cast<int>(nodes_.size());
            nodes_.push_back({c.node, c.node < 0 ? false : !hold, 1});
            // The other child starts from the very same state in balls of its own.
            candidates_.push_back({copyOf(c.lead), copyOf(c.lag), other});
        }
    }

    const LevelRegistries& registries_;
    SearchOptions options_;
    int lagDecisions_;
    int lag_;
    ProbePool pool_;
    std::vector<Node> nodes_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> kept_;
    std::vector<LevelRun> winners_;
    int frame_ = 0;
    int decision_ = 0;
    int waitDecisions_ = 0;
    float furthest_ = 0.0f;
    float furthestDeath_ = 0.0f;
    std::string furthestCause_;  // of the furthest candidate that died
};

// Plays runs, one ball each, through their own input scripts and touch latches.
class TrialDriver final : public engine::Component {
public:
    TrialDriver(const LevelRegistries& registries, const std::vector<LevelRun>& runs)
        : registries_(registries), runs_(runs) {}

    void start() override {
        pool_.attach(*this, registries_);
        for (std::size_t k = 0; k < runs_.size(); ++k) {
            const int index = pool_.takeAtStart();
            Probe& p = pool_[index];
            p.input = std::make_unique<engine::Input>();
            p.scripted.emplace(engine::ScriptedInput::parse(runs_[k].inputScript(), "trial " + std::to_string(k)));
            p.latch.emplace(*p.input);
            balls_.push_back(index);
        }
        stood_.assign(runs_.size(), false);
    }

    void update() override {
        const double now = engine().time().time();
        for (std::size_t k = 0; k < balls_.size(); ++k) {
            Probe& p = pool_[balls_[k]];
            if (p.finished() || stood_[k]) {
                // Out of play: its collider and components cost the others' frames nothing more.
                if (p.script->sceneObject().activeSelf()) p.script->sceneObject().setActive(false);
                continue;
            }
            p.scripted->feed(*p.input, now);
            p.input->beginFrame();
            const bool held = p.latch->getTouchInput();
            p.manager->updatePlayerBallMovement(held);
            // Nothing left to press and the ball at rest: it will never move again.
            if (p.scripted->finished() && !held && p.speed() == 0.0f) {
                stood_[k] = true;
                p.endTime = static_cast<float>(now);
            }
        }
    }

    bool allFinished() const {
        for (std::size_t k = 0; k < balls_.size(); ++k)
            if (!pool_[balls_[k]].finished() && !stood_[k]) return false;
        return true;
    }

    std::vector<LevelOutcome> outcomes(float now) const {
        std::vector<LevelOutcome> out;
        for (std::size_t k = 0; k < balls_.size(); ++k) {
            const Probe& p = pool_[balls_[k]];
            LevelOutcome o;
            o.won = p.won;
            o.time = p.finished() || stood_[k] ? p.endTime : now;
            o.distance = p.distance();
            o.pathLength = pool_.path().getPathLength();
            if (p.dead) o.cause = p.killer ? "hit '" + p.killer->sceneObject().name() + "'" : "hit an obstacle";
            else if (stood_[k]) o.cause = "stood still with no more input";
            else if (!p.won) o.cause = "ran out of frames";
            out.push_back(std::move(o));
        }
        return out;
    }

private:
    const LevelRegistries& registries_;
    std::vector<LevelRun> runs_;
    ProbePool pool_;
    std::vector<int> balls_;
    std::vector<bool> stood_;
};

// A ball holding at top speed through everything, with the camera following it, noting when each
// danger shows on screen and when the ball first comes near it.
class SightingDriver final : public engine::Component {
public:
    explicit SightingDriver(const LevelRegistries& registries) : registries_(registries) {}

    void start() override {
        pool_.attach(*this, registries_);
        ball_ = pool_.takeAtStart();
        pool_[ball_].ignoreContacts = true;
        auto* mainCamera = world().findComponent<MainCameraScript>();
        std::vector<engine::Camera*> cameras;
        world().findComponents<engine::Camera>(cameras, true);
        for (engine::Camera* c : cameras)
            if (!c->uiCamera) camera_ = c;
        if (!camera_) throw std::logic_error("the level has no main camera to look through");
        cameraManager_ = std::make_unique<CameraManager>(*mainCamera, pool_[ball_].model.playerBall);
        cameraManager_->onLevelInit();
    }

    void update() override {
        if (!gathered_) gather();
        Probe& p = pool_[ball_];
        p.manager->updatePlayerBallMovement(true);
        cameraManager_->updateCameraPosition();
        const float now = static_cast<float>(engine().time().time());
        const engine::Vec2 screen(720.0f, 1280.0f);
        const engine::Vec3 ball = p.model.playerBall.position;
        for (Danger& d : dangers_) {
            if (d.reached >= 0.0f) continue;
            for (const engine::Collider* c : d.colliders) {
                if (!c->isActiveAndEnabled()) continue;
                const engine::WorldShape shape = c->worldShape();
                const engine::Vec3 lo = shape.bounds.min, hi = shape.bounds.max;
                if (d.seen < 0.0f) {
                    for (int corner = 0; corner < 8; ++corner) {
                        const engine::Vec3 w((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                             (corner & 4) ? hi.z : lo.z);
                        const engine::Vec3 s = camera_->worldToScreenPoint(w, screen);
                        if (s.z > 0.0f && s.x >= 0.0f && s.x <= screen.x && s.y >= 0.0f && s.y <= screen.y) {
                            d.seen = now;
                            break;
                        }
                    }
                }
                const float dx = std::max({lo.x - ball.x, 0.0f, ball.x - hi.x});
                const float dz = std::max({lo.z - ball.z, 0.0f, ball.z - hi.z});
                if (std::sqrt(dx * dx + dz * dz) <= GameConstants::PLAYER_BALL_RADIUS + 1.0f) d.reached = now;
            }
        }
        done_ = p.distance() >= pool_.path().getPathLength();
    }

    bool done() const { return done_; }
    std::vector<DangerSighting> sightings() const {
        std::vector<DangerSighting> out;
        for (const Danger& d : dangers_)
            if (d.reached >= 0.0f) out.push_back({d.name, std::max(d.seen, 0.0f), d.reached});
        return out;
    }

private:
    struct Danger {
        std::string name;
        std::vector<const engine::Collider*> colliders;
        float seen = -1.0f;
        float reached = -1.0f;
    };

    // Characters are made on their components' first frame, so the dangers are gathered on the
    // first update, when every start has run.
    void gather() {
        gathered_ = true;
        std::vector<BaseEnemyScript*> enemies;
        world().findComponents<BaseEnemyScript>(enemies);
        for (BaseEnemyScript* e : enemies) {
            // A dancer riding a carousel belongs to the carousel.
            const engine::SceneObject* parent = e->sceneObject().parent();
            if (parent && parent->getComponentInParent<BaseEnemyScript>()) continue;
            Danger d;
            d.name = e->sceneObject().name();
            std::vector<engine::Collider*> colliders;
            e->sceneObject().getComponentsInChildren<engine::Collider>(colliders, true);
            d.colliders.assign(colliders.begin(), colliders.end());
            if (!d.colliders.empty()) dangers_.push_back(std::move(d));
        }
    }

    const LevelRegistries& registries_;
    ProbePool pool_;
    int ball_ = -1;
    engine::Camera* camera_ = nullptr;
    std::unique_ptr<CameraManager> cameraManager_;
    std::vector<Danger> dangers_;
    bool gathered_ = false;
    bool done_ = false;
};

struct SearchFound {
    std::vector<LevelRun> winners;
    float furthest = 0.0f;
    float pathLength = 0.0f;
    std::string furthestCause;
};

SearchFound beamSearch(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                       const std::string& sceneName, const SearchOptions& options) {
    SearchOptions attempt = options;
    attempt.beamWidth = std::max(1, attempt.beamWidth);
    // A level too tight for the lagging pair is searched again with both balls together.
    for (;;) {
        ProofWorld<SearchDriver> w(registries, contentDir, sceneName, registries, attempt);
        float firstWin = -1.0f;
        w.run(options.maxSeconds, [&] {
            w.driver->collectWinners();
            if (firstWin < 0.0f && !w.driver->winners().empty()) firstWin = w.now();
            if (static_cast<int>(w.driver->winners().size()) >= options.winners) return false;
            if (firstWin >= 0.0f && w.now() > firstWin + options.moreSeconds) return false;
            return !w.driver->exhausted();
        });
        SearchFound found;
        found.winners = w.driver->winners();
        found.pathLength = w.driver->pathLength();
        found.furthest = found.winners.empty() ? w.driver->furthest() : found.pathLength;
        found.furthestCause = w.driver->furthestCause();
        if (found.furthestCause.empty()) found.furthestCause = "ran out of time";
        if (!found.winners.empty()) return found;
        if (attempt.beamWidth * 2 <= options.maxBeamWidth) {
            attempt.beamWidth *= 2;
        } else if (attempt.lagDecisions > 0) {
            attempt.lagDecisions = 0;
            attempt.beamWidth = std::max(1, options.beamWidth);
        } else {
            return found;
        }
    }
}

// Shifts, in frames, at which a switch is tried to find how far it can move.
constexpr int kShifts[] = {3, 6, 9, 12, 16, 20, 25, 30};
constexpr double kWindowLimit = 30 * LevelRun::FRAME;

// Whether switch i may move to frame f: no hold or let-go shorter than a person's.
// The first may not come before the frame `earliest`.
bool keepsPace(const std::vector<int>& frames, std::size_t i, int f, int earliest) {
    const int span = static_cast<int>(std::lround(HumanModel::SHORTEST_SPAN / LevelRun::FRAME));
    return f >= earliest && (i == 0 || f - frames[i - 1] >= span) &&
           (i + 1 >= frames.size() || frames[i + 1] - f >= span);
}

struct Polished {
    LevelRun run;
    std::vector<SwitchWindow> windows;
    std::vector<SwitchWindow> startWindows;  // of the run it started from
};

// Measures each switch's window, the others kept; moves every switch to the middle of its window
// and measures again, keeping the moves while the run still wins.
Polished polish(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                const std::string& sceneName, const LevelRun& start, int passes, float maxSeconds,
                int earliestFrame) {
    Polished result{start, {}};
    std::vector<int> frames = start.frames();
    for (int pass = 0; pass <= passes; ++pass) {
        struct Variant {
            std::size_t index;
            int shift;
        };
        std::vector<Variant> variants;
        std::vector<LevelRun> runs;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (int sign : {-1, 1}) {
                for (int s : kShifts) {
                    const int f = frames[i] + sign * s;
                    if (!keepsPace(frames, i, f, earliestFrame)) break;
                    std::vector<int> moved = frames;
                    moved[i] = f;
                    variants.push_back({i, sign * s});
                    runs.push_back(LevelRun::fromFrames(moved));
                }
            }
        }
        // The run itself goes last: a proposal from the previous pass is checked here.
        runs.push_back(LevelRun::fromFrames(frames));
        const std::vector<LevelOutcome> outcomes = playTogether(registries, contentDir, sceneName, runs, maxSeconds);
        if (!outcomes.back().won) break;  // the moves of the last pass lost: keep the run before them
        result.run = runs.back();

        // A window reaches as far as the shifts win without a gap.
        std::vector<int> early(frames.size(), 0), late(frames.size(), 0);
        std::vector<bool> blockedEarly(frames.size(), false), blockedLate(frames.size(), false);
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const Variant& var = variants[v];
            const bool isLate = var.shift > 0;
            std::vector<bool>& blocked = isLate ? blockedLate : blockedEarly;
            if (blocked[var.index]) continue;
            if (!outcomes[v].won) {
                blocked[var.index] = true;
                continue;
            }
            (isLate ? late : early)[var.index] = std::abs(var.shift);
        }
        result.windows.clear();
        for (std::size_t i = 0; i < frames.size(); ++i)
            result.windows.push_back({result.run.switches[i], early[i] * LevelRun::FRAME, late[i] * LevelRun::FRAME});
        if (pass == 0) result.startWindows = result.windows;
        if (pass == passes) break;

        std::vector<int> moved = frames;
        bool any = false;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const int by = (late[i] - early[i]) / 2;
            if (by == 0) continue;
            const int f = frames[i] + by;
            if (!keepsPace(moved, i, f, earliestFrame)) continue;
            moved[i] = f;
            any = true;
        }
        if (!any) break;
        frames = moved;
    }
    return result;
}

// A trial's wait, from a stream of its own so the hand's stream is the same with or without it.
double idleFor(const IdleStart& idle, std::uint32_t seed, int trial) {
    if (idle.longest <= idle.shortest) return idle.shortest;
    std::seed_seq streams{seed, static_cast<std::uint32_t>(trial), 0x1D1Eu};
    std::mt19937 random(streams);
    return std::uniform_real_distribution<double>(idle.shortest, idle.longest)(random);
}

JitterTrials drawTrials(const LevelRun& run, int trials, double amplitude, std::uint32_t seed,
                        const IdleStart& idle = {}) {
    JitterTrials t;
    t.trials = trials;
    t.amplitude = amplitude;
    t.seed = seed;
    t.idle = idle;
    // Each trial its own stream, so runs of different lengths still meet the same hand in the
    // same trial.
    for (int k = 0; k < trials; ++k) {
        std::seed_seq streams{seed, static_cast<std::uint32_t>(k)};
        std::mt19937 random(streams);
        t.runs.push_back(run.delayed(idleFor(idle, seed, k)).jittered(random, amplitude));
    }
    return t;
}

// The outcomes of the trials, found from `first` on among those of a world they shared.
void scoreTrials(JitterTrials& t, const std::vector<LevelOutcome>& outcomes, std::size_t first) {
    t.outcomes.assign(outcomes.begin() + static_cast<std::ptrdiff_t>(first),
                      outcomes.begin() + static_cast<std::ptrdiff_t>(first + t.runs.size()));
    t.wins = static_cast<int>(std::count_if(t.outcomes.begin(), t.outcomes.end(),
                                            [](const LevelOutcome& o) { return o.won; }));
}

// Hands that every candidate meets alike, so that two runs are told apart by their own
// windows rather than by the luck of their draws.
struct ScreeningHands {
    int trials;
    std::uint32_t seed;
    static constexpr std::uint32_t SEED = 7919u;

    // Jittered wins of each run.
    std::vector<int> screen(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                            const std::string& sceneName, const std::vector<LevelRun>& runs, float maxSeconds) const {
        std::vector<LevelRun> all;
        for (const LevelRun& run : runs) {
            const JitterTrials t = drawTrials(run, trials, HumanModel::JITTER, seed);
            all.insert(all.end(), t.runs.begin(), t.runs.end());
        }
        const std::vector<LevelOutcome> outcomes = playTogether(registries, contentDir, sceneName, all, maxSeconds);
        std::vector<int> wins(runs.size(), 0);
        for (std::size_t k = 0; k < outcomes.size(); ++k)
            if (outcomes[k].won) ++wins[k / static_cast<std::size_t>(trials)];
        return wins;
    }
};

} // namespace

std::filesystem::path designedRunFile(const std::filesystem::path& contentDir, const std::string& sceneName) {
    return contentDir / "designed_runs" / (sceneName + ".txt");
}

std::filesystem::path pinnedRunFile(const std::filesystem::path& contentDir, const std::string& sceneName) {
    return dataFile(contentDir, std::filesystem::path("proof") / "pinned" / (sceneName + ".txt"));
}

std::vector<LevelOutcome> playTogether(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                       const std::string& sceneName, const std::vector<LevelRun>& runs,
                                       float maxSeconds) {
    ProofWorld<TrialDriver> w(registries, contentDir, sceneName, registries, runs);
    w.run(maxSeconds, [&] { return !w.driver->allFinished(); });
    return w.driver->outcomes(w.now());
}

JitterTrials jitterTrials(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                          const std::string& sceneName, const LevelRun& run, int trials, double amplitude,
                          std::uint32_t seed, float maxSeconds) {
    JitterTrials result = drawTrials(run, trials, amplitude, seed);
    scoreTrials(result, playTogether(registries, contentDir, sceneName, result.runs, maxSeconds), 0);
    return result;
}

RunFigures runFigures(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                      const std::string& sceneName, const LevelRun& run, int level, float maxSeconds,
                      const IdleStart& idle) {
    RunFigures figures{
        drawTrials(run, HumanModel::TRIALS, HumanModel::JITTER, static_cast<std::uint32_t>(level), idle),
        drawTrials(run, HumanModel::TRIALS, HumanModel::SLOPPY_JITTER, static_cast<std::uint32_t>(1000 + level), idle)};
    maxSeconds += static_cast<float>(idle.longest);
    // Both sets in one world: half the frames of playing them apart.
    std::vector<LevelRun> runs = figures.person.runs;
    runs.insert(runs.end(), figures.sloppy.runs.begin(), figures.sloppy.runs.end());
    const std::vector<LevelOutcome> outcomes = playTogether(registries, contentDir, sceneName, runs, maxSeconds);
    scoreTrials(figures.person, outcomes, 0);
    scoreTrials(figures.sloppy, outcomes, figures.person.runs.size());
    return figures;
}

SearchResult searchMostForgivingRun(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                    const std::string& sceneName, const SearchOptions& options) {
    SearchResult result;
    SearchFound found = beamSearch(registries, contentDir, sceneName, options);
    result.pathLength = found.pathLength;
    result.furthest = found.furthest;

    // The level designer's own run competes with the beam's: it is made to pass every beat in
    // the middle of its window, where the beam prefers runs that skim the gaps.
    const std::filesystem::path designedFile = designedRunFile(contentDir, sceneName);
    if (std::filesystem::exists(designedFile)) {
        const LevelRun designed = LevelRun::load(designedFile);
        if (designed.shortestSpan() >= HumanModel::SHORTEST_SPAN - 1e-6 &&
            (designed.switches.empty() || designed.switches.front() >= options.earliestPress))
            found.winners.push_back(designed);
    }

    // A winner whose last switch lets go near the goal is tried without it too: a late hand would
    // stop the ball short.
    std::vector<LevelRun> candidates;
    for (const LevelRun& run : found.winners) {
        candidates.push_back(run);
        if (run.switches.size() % 2 == 0) {
            candidates.push_back(run);
            candidates.back().switches.pop_back();
        }
    }
    {
        const std::vector<LevelOutcome> played =
            playTogether(registries, contentDir, sceneName, candidates, options.maxSeconds);
        std::vector<LevelRun> winning;
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (played[k].won) winning.push_back(candidates[k]);
        candidates = std::move(winning);
    }
    result.winnersCompared = static_cast<int>(candidates.size());
    if (candidates.empty()) {
        result.furthestCause = found.furthestCause;
        return result;
    }

    // The one that wins the most jittered trials, then the same polished, if that wins more. A
    // first look with few hands leaves the likeliest few to be told apart with many.
    const ScreeningHands firstLook{std::max(1, options.firstLookTrials), ScreeningHands::SEED + 1};
    const ScreeningHands hands{std::max(1, options.screeningTrials), ScreeningHands::SEED};
    // On a tie the run with fewer switches: each one is another chance for a hand to slip.
    auto better = [&](const std::vector<int>& wins, std::size_t a, std::size_t b) {
        return wins[a] > wins[b] ||
               (wins[a] == wins[b] && candidates[a].switches.size() < candidates[b].switches.size());
    };
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    if (static_cast<int>(candidates.size()) > options.finalists) {
        const std::vector<int> looked = firstLook.screen(registries, contentDir, sceneName, candidates, options.maxSeconds);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return better(looked, a, b); });
        order.resize(static_cast<std::size_t>(options.finalists));
    }
    std::vector<LevelRun> finalists;
    for (std::size_t k : order) finalists.push_back(candidates[k]);
    candidates = std::move(finalists);
    const std::vector<int> wins = hands.screen(registries, contentDir, sceneName, candidates, options.maxSeconds);
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (better(wins, k, best)) best = k;
    Polished polished =
        polish(registries, contentDir, sceneName, candidates[best], options.polishPasses, options.maxSeconds,
               LevelRun{{options.earliestPress}}.frames().front());
    const bool polishedWinsMore =
        polished.run.switches != candidates[best].switches &&
        hands.screen(registries, contentDir, sceneName, {polished.run}, options.maxSeconds).front() > wins[best];
    result.run = polishedWinsMore ? polished.run : candidates[best];
    result.windows = polishedWinsMore ? polished.windows : polished.startWindows;
    const std::vector<LevelOutcome> played =
        playTogether(registries, contentDir, sceneName, {result.run}, options.maxSeconds);
    result.time = played.front().time;
    result.won = played.front().won;
    return result;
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

std::vector<DangerSighting> dangerSightings(const LevelRegistries& registries, const std::filesystem::path& contentDir,
                                            const std::string& sceneName) {
    ProofWorld<SightingDriver> w(registries, contentDir, sceneName, registries);
    w.run(150.0f, [&] { return !w.driver->done(); });
    return w.driver->sightings();
}

} // namespace content::proof
