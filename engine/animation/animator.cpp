/*
 * Runs a layered state machine whose states play clips onto an object's transform tree. Binding
 * sizes the run data from the controller, one value per parameter and one LayerRun per layer; the
 * setters and play calls only change that data. AnimatorSystem::simulate() then calls advance() on
 * the registered animators, and for each layer in turn this moves the clocks, tests the
 * transitions and, if a pose is wanted, samples the clips. Layers share the parameters and write
 * to the same transforms, so their order matters: a higher layer blends over what the lower ones
 * left there.
 */
#include "engine/animation/animator.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/walked_list.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// The name getters return a reference, so their "no state" answer needs a string that outlives the
// call.
const std::string kNoName;

std::string idText(int id) { return fmt::format("id {}", id); }

} // namespace

// ---------------------------------------------------------------- binding

bool Animator::ready() const { return bound_ && bound_ == controller.get(); }

// Binds even when the same controller is passed again, so the call also restarts every layer and
// parameter.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    bind();
}

// Sizes values_ and layers_ to match the controller, which is what lets the other methods index
// both without further checks once ready() holds. Everything that ran under the previous binding
// is dropped.
void Animator::bind() {
    bound_ = controller.get();
    values_.clear();
    layers_.clear();
    if (!bound_) return;
    const auto& r = bound_->resolved();
    values_.resize(bound_->parameters().size());
    layers_.resize(r.layers.size());
    resetToDefaults();
}

void Animator::resetToDefaults() {
    if (!bound_) return;
    const auto& params = bound_->parameters();
    // A trigger starts unset whatever its defaultValue says; only a Bool takes its default.
    for (std::size_t i = 0; i < params.size(); ++i)
        values_[i] = params[i].type == ParameterType::Bool && params[i].defaultValue;
    const auto& r = bound_->resolved();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The whole LayerRun is replaced, so a running fade, the clocks and a weight given through
        // setLayerWeight() are lost as well.
        LayerRun run;
        run.state = r.layers[i].defaultState;
        run.weight = bound_->layers()[i].weight;
        layers_[i] = run;
    }
}

// A controller assigned straight to the field is bound on first use, from getters too.
bool Animator::ensureBound() const {
    if (ready()) return true;
    if (controller) const_cast<Animator*>(this)->bind();
    if (ready()) return true;
    logOnce("has no controller");
    return false;
}

// With a controller bound, its firstReport() decides whether a text still needs logging; without
// one, a flag in this animator lets only the first report through. This keeps a bad call repeated
// each frame from flooding the log.
void Animator::logOnce(const std::string& what) const {
    if (bound_) {
        if (bound_->firstReport(what))
            Log::write(fmt::format("Animator on '{}' (controller '{}'): {}; ignored", sceneObject().name(), bound_->name(), what));
    } else if (!reportedNoController_) {
        reportedNoController_ = true;
        Log::write(fmt::format("Animator on '{}': {}; ignored", sceneObject().name(), what));
    }
}

bool Animator::validLayer(int layer, const char* action) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    logOnce(fmt::format("{}: no layer {}", action, layer));
    return false;
}

// ---------------------------------------------------------------- parameters

int Animator::parameterFor(int hash, std::string_view name, ParameterType wanted, const char* action) const {
    const auto& hashes = bound_->resolved().parameterHashes;
    auto label = [&] { return name.empty() ? idText(hash) : fmt::format("'{}'", name); };
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (hashes[i] != hash) continue;
        if (bound_->parameters()[i].type == wanted) return static_cast<int>(i);
        logOnce(fmt::format("{}: parameter {} is not a {}", action, label(),
                            wanted == ParameterType::Bool ? "bool" : "trigger"));
        return -1;
    }
    logOnce(fmt::format("{}: no parameter {}", action, label()));
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    if (!ensureBound()) return;
    if (int p = parameterFor(animatorHash(name), name, ParameterType::Bool, "setBool"); p >= 0) setValue(p, value);
}

void Animator::setBool(int id, bool value) {
    if (!ensureBound()) return;
    if (int p = parameterFor(id, {}, ParameterType::Bool, "setBool"); p >= 0) setValue(p, value);
}

bool Animator::getBool(std::string_view name) const {
    if (!ensureBound()) return false;
    int p = parameterFor(animatorHash(name), name, ParameterType::Bool, "getBool");
    return p >= 0 && values_[p];
}

bool Animator::getBool(int id) const {
    if (!ensureBound()) return false;
    int p = parameterFor(id, {}, ParameterType::Bool, "getBool");
    return p >= 0 && values_[p];
}

void Animator::setTrigger(std::string_view name) {
    if (!ensureBound()) return;
    if (int p = parameterFor(animatorHash(name), name, ParameterType::Trigger, "setTrigger"); p >= 0) setValue(p, 1);
}

void Animator::setTrigger(int id) {
    if (!ensureBound()) return;
    if (int p = parameterFor(id, {}, ParameterType::Trigger, "setTrigger"); p >= 0) setValue(p, 1);
}

void Animator::resetTrigger(std::string_view name) {
    if (!ensureBound()) return;
    if (int p = parameterFor(animatorHash(name), name, ParameterType::Trigger, "resetTrigger"); p >= 0) setValue(p, 0);
}

void Animator::resetTrigger(int id) {
    if (!ensureBound()) return;
    if (int p = parameterFor(id, {}, ParameterType::Trigger, "resetTrigger"); p >= 0) setValue(p, 0);
}

// Parameters are shared by all layers, so a change wakes every layer whose transitions had
// settled. Setting the value it already has returns early, which keeps layers settled when game
// code calls setBool() with the same value each frame.
void Animator::setValue(int parameter, char value) {
    if (values_[parameter] == value) return;
    values_[parameter] = value;
    for (LayerRun& run : layers_) run.settled = false;
}

// Reads the controller field directly, so it answers before binding and logs nothing. The
// parameter's type is not looked at.
bool Animator::hasParameter(std::string_view name) const {
    if (!controller) return false;
    const auto& hashes = controller->resolved().parameterHashes;
    return std::find(hashes.begin(), hashes.end(), animatorHash(name)) != hashes.end();
}

// ---------------------------------------------------------------- states

int Animator::findState(int layer, int hash) const {
    const auto& hashes = bound_->resolved().layers[layer].stateHashes;
    auto it = std::find(hashes.begin(), hashes.end(), hash);
    return it == hashes.end() ? -1 : static_cast<int>(it - hashes.begin());
}

const AnimatorState& Animator::stateDef(int layer, int state) const { return bound_->layers()[layer].states[state]; }

bool Animator::hasState(std::string_view state, int layer) const {
    if (!controller) return false;
    const auto& r = controller->resolved();
    if (layer < 0 || layer >= static_cast<int>(r.layers.size())) return false;
    const auto& hashes = r.layers[layer].stateHashes;
    return std::find(hashes.begin(), hashes.end(), animatorHash(state)) != hashes.end();
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (!ensureBound()) return;
    if (!validLayer(layer, "play")) return;
    int s = findState(layer, animatorHash(state));
    if (s < 0) return logOnce(fmt::format("play: no state '{}' on layer {}", state, layer));
    playIndex(layer, s, normalizedTime, 0.0f);
}

void Animator::play(int stateId, int layer, float normalizedTime) {
    if (!ensureBound()) return;
    if (!validLayer(layer, "play")) return;
    int s = findState(layer, stateId);
    if (s < 0) return logOnce(fmt::format("play: no state with {} on layer {}", idText(stateId), layer));
    playIndex(layer, s, normalizedTime, 0.0f);
}

void Animator::crossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    if (!ensureBound()) return;
    if (!validLayer(layer, "crossFade")) return;
    int s = findState(layer, animatorHash(state));
    if (s < 0) return logOnce(fmt::format("crossFade: no state '{}' on layer {}", state, layer));
    playIndex(layer, s, normalizedTime, seconds);
}

// A fade needs a positive duration and a state to fade from; otherwise the call is a cut, so
// crossFade() with 0 seconds acts like play().
void Animator::playIndex(int layer, int state, float normalizedTime, float fadeSeconds) {
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    LayerRun& run = layers_[layer];
    if (fadeSeconds > 0.0f && run.state >= 0) {
        startState(layer, state, normalizedTime, fadeSeconds);
        return;
    }
    run.next = -1;
    startState(layer, state, normalizedTime, 0.0f);
    run.fresh = true;  // the first pose shows exactly the time asked for
}

// Makes a state the layer's current one, or the target of a fade while run.state plays on as the
// outgoing one. A fade started during another replaces its target and counts from zero again.
void Animator::startState(int layer, int state, float normalizedTime, float fadeSeconds) {
    LayerRun& run = layers_[layer];
    run.settled = false;
    // Clocks are kept in seconds: a normalized time of 0.5 in a 2 second clip starts at 1.0. A
    // clip without length starts at 0.
    float t = normalizedTime * std::max(0.0f, stateDef(layer, state).clip.length);
    if (fadeSeconds > 0.0f && run.state >= 0) {
        run.next = state;
        run.nextTime = t;
        run.fadeElapsed = 0.0f;
        run.fadeDuration = fadeSeconds;
    } else {
        run.state = state;
        run.time = t;
        run.next = -1;
    }
}

// The result is not wrapped: 5 seconds into a 2 second loop gives 2.5, and exitReady() uses the
// whole part as the count of loops done. A clip without length counts as finished once any time
// has passed.
float Animator::normalizedOf(int layer, int state, float time) const {
    float length = stateDef(layer, state).clip.length;
    if (length <= 0.0f) return time > 0.0f ? 1.0f : 0.0f;
    return time / length;
}

// Unlike the parameter calls, this neither binds nor logs: before the first binding, or for a
// layer out of range, it gives the empty name.
const std::string& Animator::currentStateName(int layer) const {
    if (!ready() || layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return kNoName;
    return stateDef(layer, layers_[layer].state).name;
}

float Animator::currentNormalizedTime(int layer) const {
    if (!ready() || layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return 0.0f;
    return normalizedOf(layer, layers_[layer].state, layers_[layer].time);
}

bool Animator::isInTransition(int layer) const {
    return ready() && layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

const std::string& Animator::nextStateName(int layer) const {
    if (!isInTransition(layer)) return kNoName;
    return stateDef(layer, layers_[layer].next).name;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (!ensureBound()) return;
    // The weight of layer 0 can be set and read back but has no effect on the pose, since
    // sampleLayer() gives that layer full weight.
    if (validLayer(layer, "setLayerWeight")) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layerWeight(int layer) const {
    if (!ready() || layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[layer].weight;
}

// ---------------------------------------------------------------- the frame

void Animator::advance(float deltaTime, bool pose) {
    if (!ready()) {
        if (!controller) return;
        bind();
    }
    pose_ = pose;
    float dt = deltaTime * speed;
    // Layers run in ascending order, and a trigger used up by one layer is already cleared when
    // the next tests its transitions.
    for (int i = 0; i < layerCount(); ++i) advanceLayer(i, dt);
}

// Tells whether the layer's current state has reached an exit time. A state that does not loop, or
// an exit time of 1 or more, only needs the normalized time to get there.
bool Animator::exitReady(int layer, float previousTime, float exitTime) const {
    const LayerRun& run = layers_[layer];
    float n = normalizedOf(layer, run.state, run.time);
    if (n < exitTime) return false;
    if (exitTime >= 1.0f || !stateDef(layer, run.state).clip.loop) return true;
    // A looping state leaves in the part of each loop after the exit time.
    float p = normalizedOf(layer, run.state, previousTime);
    // The second test catches a step that jumps over the exit window. With exit time 0.75, going
    // from 0.7 to 1.1 leaves a fraction of only 0.1, but the whole part rose from 0 to 1, so the
    // exit counts. From 1.4 to 1.5 neither test holds and the state stays.
    return n - std::floor(n) >= exitTime || std::floor(n) > std::floor(p);
}

// Starts the first transition in list order that passes, at most one per layer and pass. None is
// tested while a fade runs, so only a play or crossFade call can interrupt one.
void Animator::evaluateTransitions(int layer, float previousTime) {
    LayerRun& run = layers_[layer];
    if (run.state < 0 || run.next >= 0 || run.settled) return;
    const auto& def = bound_->resolved().layers[layer];
    for (const auto& t : def.transitions) {
        // A negative source matches any current state. Without toSelf, a transition into the state
        // already playing is skipped; otherwise it would restart that state for as long as its
        // conditions held.
        if (t.from < 0) {
            if (t.to == run.state && !t.toSelf) continue;
        } else if (t.from != run.state) {
            continue;
        }
        if (t.hasExitTime && !exitReady(layer, previousTime, t.exitTime)) continue;
        bool pass = true;
        for (const auto& c : t.conditions) {
            bool v = values_[c.parameter] != 0;
            // A trigger condition wants the trigger set; a bool condition wants the value named in
            // it.
            if (c.trigger ? !v : v != c.value) {
                pass = false;
                break;
            }
        }
        if (!pass) continue;
        // Triggers are cleared only once every condition has passed, so a transition that fails on
        // another condition leaves its trigger waiting for a later frame.
        for (const auto& c : t.conditions)
            if (c.trigger) setValue(c.parameter, 0);
        startState(layer, t.to, 0.0f, t.duration);
        return;
    }
    // Without exit times, only the state and the parameters decide, and neither has changed.
    run.settled = !def.timed;
}

// The order is clocks, then transitions, then sampling, so a state entered by a cut is shown in
// the same frame, at its start. A fade begun here has elapsed 0 and still shows the outgoing pose.
void Animator::advanceLayer(int layer, float dt) {
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    float previousTime = run.time;
    if (!run.fresh) {
        run.time += dt * stateDef(layer, run.state).speed;
        if (run.next >= 0) {
            run.nextTime += dt * stateDef(layer, run.next).speed;
            // The absolute value lets a fade finish even when a negative speed plays the clips
            // backwards.
            run.fadeElapsed += std::abs(dt);
            if (run.fadeElapsed >= run.fadeDuration) {
                // The fade is over: the target takes over with the clock it ran during the fade,
                // so its motion goes on without a jump. Its transitions differ from those of the
                // old state, hence the cleared settled flag.
                run.state = run.next;
                run.time = run.nextTime;
                run.next = -1;
                run.settled = false;
                // The old value belonged to the state just left; compared with the new clock, it
                // could look to exitReady() like a finished loop.
                previousTime = run.time;
            }
        }
    }
    run.fresh = false;
    evaluateTransitions(layer, previousTime);
    if (pose_) sampleLayer(layer);
}

// Wraps or clamps a copy of the clock and hands the clip both seconds and a normalized time. The
// layer's own clock stays unwrapped, as exitReady() needs.
void Animator::sampleState(int layer, int state, float time) {
    const AnimationClip& clip = stateDef(layer, state).clip;
    if (!clip.sample) return;
    float length = clip.length;
    float t, n;
    if (length <= 0.0f) {
        t = 0.0f;
        n = time > 0.0f ? 1.0f : 0.0f;
    } else if (clip.loop) {
        t = std::fmod(time, length);
        // fmod keeps the sign of the time: -0.5 in a 2 second loop gives -0.5, moved here to 1.5,
        // so that playing backwards wraps too.
        if (t < 0.0f) t += length;
        n = t / length;
    } else {
        t = std::clamp(time, 0.0f, length);
        n = t / length;
    }
    clip.sample(t, n, sceneObject());
}

// Clips write straight into the transforms, so whatever must be blended is captured first: poseB_
// holds the layers below, poseA_ the outgoing state. Example with weight 0.5 and a fade a quarter
// done: a node at x 0 below, 4 outgoing and 8 incoming becomes 5 after the fade and 2.5 after the
// layer blend.
void Animator::sampleLayer(int layer) {
    LayerRun& run = layers_[layer];
    float weight = layer == 0 ? 1.0f : run.weight;
    if (weight <= 0.0f) return;
    bool blendOverBelow = weight < 1.0f;
    bool fading = run.next >= 0;
    // The tree is walked again for each blend, since children may have come or gone since the last
    // one. At full weight with no fade, no capture is needed and the walk is saved.
    if (blendOverBelow || fading) collectNodes();
    if (blendOverBelow) capturePose(poseB_);
    sampleState(layer, run.state, run.time);
    if (fading) {
        capturePose(poseA_);
        // Sampled on top of the outgoing pose, so a node the incoming clip does not touch keeps
        // the outgoing values.
        sampleState(layer, run.next, run.nextTime);
        blendPose(poseA_, run.fadeDuration > 0.0f ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f);
    }
    if (blendOverBelow) blendPose(poseB_, weight);
}

void Animator::collectNodes() {
    nodes_.clear();
    nodes_.push_back(&transform());
    // Breadth first over the vector itself: no recursion, no extra memory.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // This refers to the transform itself, not to the vector's slot, so it stays valid when
        // push_back below moves the storage.
        Transform& t = *nodes_[i];
        for (std::size_t c = 0; c < t.childCount(); ++c) nodes_.push_back(&t.child(c));
    }
}

void Animator::capturePose(std::vector<NodePose>& out) const {
    out.clear();
    for (Transform* t : nodes_) out.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

// Here w is the share of the pose now in the transforms: 0 brings back the captured one, 1 keeps
// the current one. A setter is called only when its value really changes.
void Animator::blendPose(const std::vector<NodePose>& from, float w) const {
    for (const NodePose& p : from) {
        Transform& t = *p.node;
        Vec3 pos = glm::mix(p.position, t.localPosition(), w);
        Quat rot = glm::slerp(p.rotation, t.localRotation(), w);
        Vec3 scale = glm::mix(p.scale, t.localScale(), w);
        if (pos != t.localPosition()) t.setLocalPosition(pos);
        if (rot != t.localRotation()) t.setLocalRotation(rot);
        if (scale != t.localScale()) t.setLocalScale(scale);
    }
}

// ---------------------------------------------------------------- lifecycle

void Animator::onEnable() {
    if (controller && !ready()) bind();
    // The storage a cross-fade poses into is taken now, not at the first fade mid-level.
    if (ready()) {
        collectNodes();
        poseA_.reserve(nodes_.size());
        poseB_.reserve(nodes_.size());
    }
    if (!registered_) {
        engine().system<AnimatorSystem>().add(*this);
        registered_ = true;
    }
}

// Leaving the system stops the updates. Unless keepStateOnDisable is set, parameters, states and
// layer weights go back to the controller's defaults, so the next enable starts afresh.
void Animator::onDisable() {
    if (registered_) {
        // The system may already be gone at this point; findSystem() then gives null and there is
        // nothing to leave.
        if (auto* s = engine().findSystem<AnimatorSystem>()) s->remove(*this);
        registered_ = false;
    }
    if (!keepStateOnDisable) resetToDefaults();
}

// Covers an animator still registered when it is destroyed; the system holds a plain pointer,
// which must not outlive the object.
void Animator::onDestroy() {
    if (registered_) {
        if (auto* s = engine().findSystem<AnimatorSystem>()) s->remove(*this);
        registered_ = false;
    }
}

// ---------------------------------------------------------------- the facility

void AnimatorSystem::add(Animator& a) { animators_.push_back(&a); }

// During simulate() the remaining entries must not shift under its index, so a removal then leaves
// a null slot, counted in holes_ and erased after the walk.
void AnimatorSystem::remove(Animator& a) { removeFromWalkedList(animators_, a, running_, holes_); }

bool AnimatorSystem::visibleToACamera(const Animator& a) const {
    // No camera at all (a headless test of poses): everything counts as seen.
    if (viewProjections_.empty()) return true;
    const Vec3 feet = a.transform().position();
    auto seen = [](const Vec4& c) {
        // A point with w of zero or less lies behind a perspective camera, where the comparison
        // with x and y would mean nothing.
        if (c.w <= 0.0f) return false;
        // The screen's edge is at |x| = w. At w = 10 the reach is 14, or 40 percent beyond the
        // edge; the added 1 widens the margin further for points close to the camera.
        float reach = c.w * 1.3f + 1.0f;
        return std::abs(c.x) <= reach && std::abs(c.y) <= reach;
    };
    for (const Mat4& vp : viewProjections_) {
        // The root and a point two units above it, with a wide margin: figures reach out of
        // their root, and one popping in at the edge would show. The second is the first plus
        // two of the matrix's up column.
        const Vec4 c = vp * Vec4(feet, 1.0f);
        if (seen(c) || seen(c + 2.0f * vp[1])) return true;
    }
    return false;
}

// Updates the registered animators once. The camera matrices are computed up front and shared by
// all visibility tests of this pass; UI cameras do not count, and if no others exist every
// animator is posed.
void AnimatorSystem::simulate(float deltaTime) {
    running_ = true;
    viewProjections_.clear();
    if (auto* cameras = engine_.findSystem<CameraRegistry>()) {
        Vec2 screen = engine_.input().screenSize();
        float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        for (const Camera* c : cameras->cameras())
            if (!c->uiCamera) viewProjections_.push_back(c->projectionMatrix(aspect) * c->viewMatrix());
    }
    // Animators enabled by a clip wait for the next frame.
    std::size_t count = animators_.size();
    // Walks by index because a clip may enable another animator, and add() can then move the
    // vector's storage. A null slot is one removed during this walk.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->advance(deltaTime, !a->cullWhenOffscreen || visibleToACamera(*a));
    running_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = 0;
    }
}

} // namespace engine
