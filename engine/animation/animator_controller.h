#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// The identifier of an animation name (parameter or state), as the game's constants hold them.
int animatorHash(std::string_view name);

// A procedural clip: poses the animated object's nodes as a function of time. `time` is seconds
// into the clip (0 to length), `normalizedTime` the same as a fraction (0 to 1); a looping clip
// wraps both, a clip that does not loop holds its last pose.
using ClipFunction = std::function<void(float time, float normalizedTime, SceneObject& root)>;

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    ClipFunction sample;
};

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
};

// A transition is taken when all its conditions hold (and its exit time has come, if it has
// one); the triggers it tests are consumed when it is taken.
struct AnimatorCondition {
    enum class Kind { BoolEquals, TriggerSet };
    Kind kind = Kind::BoolEquals;
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;       // normalized time of the source state
    float duration = 0.0f;       // cross-fade in seconds
    bool canTransitionToSelf = false;  // only for transitions from any state

    AnimatorTransition& when(std::string parameter, bool value = true);
    AnimatorTransition& whenTrigger(std::string parameter);
    AnimatorTransition& withExitTime(float normalizedTime);
    AnimatorTransition& withDuration(float seconds);
    AnimatorTransition& toSelf(bool allowed = true);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
};

// One state machine; layers are applied in order, each over the ones before it.
struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in order, any-state ones first

    AnimatorLayer& addState(std::string stateName, AnimationClip clip, float speed = 1.0f);
    AnimatorLayer& setDefaultState(std::string stateName);
    AnimatorTransition& addTransition(std::string fromState, std::string toState);
    AnimatorTransition& addAnyStateTransition(std::string toState);
};

// The shareable definition of an animated object's behaviour, written by templates in code.
// Build it, then hand it to Animators as a shared_ptr<const AnimatorController>; it must not
// change once an Animator uses it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller");

    const std::string& name() const { return name_; }
    AnimatorController& addBool(std::string parameter, bool defaultValue = false);
    AnimatorController& addTrigger(std::string parameter);
    AnimatorLayer& addLayer(std::string layerName, float weight = 1.0f);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    AnimatorLayer& layer(std::size_t index) { return layers_.at(index); }

    // Names resolved to indices, made on first use; mistakes in the definition are logged then.
    struct Resolved {
        struct Condition {
            int parameter;
            bool trigger;
            bool value;
        };
        struct Transition {
            int from;  // -1: any state
            int to;
            std::vector<Condition> conditions;
            bool hasExitTime;
            float exitTime;
            float duration;
            bool toSelf;
        };
        struct Layer {
            int defaultState;  // -1: the layer has no states
            std::vector<int> stateHashes;
            std::vector<Transition> transitions;
            bool timed = false;  // a transition waits for an exit time: tried every frame
        };
        std::vector<int> parameterHashes;
        std::vector<Layer> layers;
    };
    const Resolved& resolved() const;
    // True the first time a message is reported for this controller: its animators share it,
    // so a mistake in the game's code is logged once, not once per animator or per frame.
    bool firstReport(const std::string& message) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    mutable std::once_flag resolveOnce_;
    mutable Resolved resolved_;
    mutable std::mutex reportMutex_;
    mutable std::set<std::string> reported_;
};

} // namespace engine
