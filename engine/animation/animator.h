#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace engine {

class Transform;

// Runs an AnimatorController on its object: parameters, the state of each layer, transitions,
// and each frame the clips posing the object's nodes. Evaluated by the AnimatorSystem after the
// trigger contacts, so what the frame's code and contacts set shows in the same frame.
// Unknown parameter, state or layer names are logged once and ignored.
class Animator : public Component {
public:
    // Designer fields.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    // When the object is disabled its states and parameters go back to their defaults, unless
    // this is set; values set while it is disabled apply when it is enabled again.
    bool keepStateOnDisable = false;
    // Off screen, the states and parameters still run but the pose is not sampled: a crowd
    // behind the camera costs almost nothing. Only for animators whose poses no game logic reads.
    bool cullWhenOffscreen = false;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> c) : controller(std::move(c)) {}

    // Replaces the controller: parameters take their defaults, layers their default states.
    void setController(std::shared_ptr<const AnimatorController> c);

    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(int id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void setTrigger(std::string_view name);
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    void resetTrigger(int id);
    bool hasParameter(std::string_view name) const;

    // Jumps to the state at once, from `normalizedTime`; cancels a running cross-fade.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void play(int stateId, int layer = 0, float normalizedTime = 0.0f);
    // Blends into the state over `seconds`.
    void crossFade(std::string_view state, float seconds, int layer = 0, float normalizedTime = 0.0f);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    bool hasState(std::string_view state, int layer = 0) const;
    // Name of the layer's current state ("" when there is none); during a cross-fade, the source.
    const std::string& currentStateName(int layer = 0) const;
    // Loops completed plus the fraction of the current one.
    float currentNormalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    const std::string& nextStateName(int layer = 0) const;
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

    // Advances by `deltaTime` (times `speed`) and poses the nodes unless `pose` is false; the
    // AnimatorSystem calls it.
    void advance(float deltaTime, bool pose = true);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool pose_ = true;  // whether this frame's advance samples the clips
    struct LayerRun {
        int state = -1;
        float time = 0.0f;  // seconds in the state, unwrapped
        bool fresh = true;  // entered by play or a reset: pose at its time before advancing
        int next = -1;      // cross-fade target, -1 when none
        float nextTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
        // Its transitions were tried and none can pass until the state or a parameter changes.
        bool settled = false;
    };
    struct NodePose {
        Transform* node;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    bool ready() const;
    bool ensureBound() const;
    void bind();
    void resetToDefaults();
    // Index of the parameter, or -1 (logged once) when it is missing or of another type.
    int parameterFor(int hash, std::string_view name, ParameterType wanted, const char* action) const;
    int findState(int layer, int hash) const;
    void setValue(int parameter, char value);
    void logOnce(const std::string& what) const;
    bool validLayer(int layer, const char* action) const;
    void playIndex(int layer, int state, float normalizedTime, float fadeSeconds);
    void startState(int layer, int state, float normalizedTime, float fadeSeconds);
    bool exitReady(int layer, float previousTime, float exitTime) const;
    void evaluateTransitions(int layer, float previousTime);
    void advanceLayer(int layer, float dt);
    void sampleLayer(int layer);
    void sampleState(int layer, int state, float time);
    const AnimatorState& stateDef(int layer, int state) const;
    float normalizedOf(int layer, int state, float time) const;
    void collectNodes();
    void capturePose(std::vector<NodePose>& out) const;
    void blendPose(const std::vector<NodePose>& from, float weightOfCurrent) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<char> values_;  // per parameter: bool value or trigger set
    std::vector<LayerRun> layers_;
    std::vector<Transform*> nodes_;
    std::vector<NodePose> poseA_;
    std::vector<NodePose> poseB_;
    bool registered_ = false;
    mutable bool reportedNoController_ = false;
};

// Evaluates every enabled Animator once per frame, after the trigger contacts.
class AnimatorSystem final : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
    void simulate(float deltaTime) override;
    std::size_t animatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void add(Animator& a);
    void remove(Animator& a);

    bool visibleToACamera(const Animator& a) const;

    Engine& engine_;
    std::vector<Animator*> animators_;
    std::vector<Mat4> viewProjections_;  // this frame's cameras that draw the world
    std::size_t holes_ = 0;
    bool running_ = false;
};

} // namespace engine
