/*
 * Builds an animation definition through chained calls, then turns its names into indices. The
 * builder calls append to vectors without checking any names; resolved() walks those vectors on
 * its first call, logs mistakes, leaves out transitions that cannot work and keeps the result for
 * later calls. Building must be finished by then, because additions made afterwards do not reach
 * the resolved tables.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

// Mixes the name into 32 bits byte by byte, and the cast keeps those bits, so an id can be
// negative: the empty name gives 2166136261 - 2^32 = -2128831035.
int animatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Read as unsigned, since a signed char above 0x7f would sign-extend and change the hash of
    // non-ASCII names.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// ---------------------------------------------------------------- building

AnimatorTransition& AnimatorTransition::when(std::string parameter, bool v) {
    conditions.push_back({AnimatorCondition::Kind::BoolEquals, std::move(parameter), v});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenTrigger(std::string parameter) {
    conditions.push_back({AnimatorCondition::Kind::TriggerSet, std::move(parameter), true});
    return *this;
}

AnimatorTransition& AnimatorTransition::withExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::withDuration(float seconds) {
    // Negative durations become 0. NaN does too, but only with 0.0f as the first argument, which
    // std::max returns when the comparison is false.
    duration = std::max(0.0f, seconds);
    return *this;
}

AnimatorTransition& AnimatorTransition::toSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorLayer& AnimatorLayer::addState(std::string stateName, AnimationClip clip, float stateSpeed) {
    states.push_back({std::move(stateName), std::move(clip), stateSpeed});
    return *this;
}

AnimatorLayer& AnimatorLayer::setDefaultState(std::string stateName) {
    defaultState = std::move(stateName);
    return *this;
}

// The returned reference points into the transitions vector, so finish its when/with calls before
// adding another transition, which may reallocate the vector. The reference from addLayer has the
// same limit.
AnimatorTransition& AnimatorLayer::addTransition(std::string fromState, std::string toState) {
    AnimatorTransition& t = transitions.emplace_back();
    t.from = std::move(fromState);
    t.to = std::move(toState);
    return t;
}

// The empty source name marks "any state", so a state with an empty name cannot be the source of a
// transition.
AnimatorTransition& AnimatorLayer::addAnyStateTransition(std::string toState) { return addTransition("", std::move(toState)); }

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::addBool(std::string parameter, bool defaultValue) {
    parameters_.push_back({std::move(parameter), ParameterType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string parameter) {
    parameters_.push_back({std::move(parameter), ParameterType::Trigger, false});
    return *this;
}

AnimatorLayer& AnimatorController::addLayer(std::string layerName, float weight) {
    AnimatorLayer& l = layers_.emplace_back();
    l.name = std::move(layerName);
    l.weight = weight;
    return l;
}

// The mutex is needed because this const method changes a set that all animators of the controller
// share. Messages count as the same only when their whole text matches.
bool AnimatorController::firstReport(const std::string& message) const {
    std::lock_guard lock(reportMutex_);
    return reported_.insert(message).second;
}

// ---------------------------------------------------------------- resolving

const AnimatorController::Resolved& AnimatorController::resolved() const {
    // Concurrent first callers wait here until the tables are complete, so none sees them half
    // filled.
    std::call_once(resolveOnce_, [this] {
        auto complain = [this](const std::string& what) {
            Log::write(fmt::format("AnimatorController '{}': {}", name_, what));
        };
        for (std::size_t i = 0; i < parameters_.size(); ++i) {
            int h = animatorHash(parameters_[i].name);
            for (std::size_t j = 0; j < i; ++j)
                if (resolved_.parameterHashes[j] == h)
                    complain(fmt::format("parameter '{}' is defined twice (or its id clashes with '{}'); the first one is used",
                                         parameters_[i].name, parameters_[j].name));
            // Pushed for a duplicate too, so that index i here stays index i in parameters_.
            resolved_.parameterHashes.push_back(h);
        }
        auto findParameter = [this](const std::string& name) -> int {
            for (std::size_t i = 0; i < parameters_.size(); ++i)
                if (parameters_[i].name == name) return static_cast<int>(i);
            return -1;
        };
        for (const AnimatorLayer& layer : layers_) {
            Resolved::Layer& out = resolved_.layers.emplace_back();
            auto findState = [&](const std::string& name) -> int {
                for (std::size_t i = 0; i < layer.states.size(); ++i)
                    if (layer.states[i].name == name) return static_cast<int>(i);
                return -1;
            };
            for (const AnimatorState& s : layer.states) out.stateHashes.push_back(animatorHash(s.name));
            // The fallback start state. A default name that is not found below leaves it as it is,
            // so an empty layer keeps -1.
            out.defaultState = layer.states.empty() ? -1 : 0;
            if (!layer.defaultState.empty()) {
                int d = findState(layer.defaultState);
                if (d < 0)
                    complain(fmt::format("layer '{}': no state '{}' to start in; the first state is used", layer.name,
                                         layer.defaultState));
                else out.defaultState = d;
            }
            // Transitions from any state are tried before those of the current state.
            for (int pass = 0; pass < 2; ++pass) {
                // Two passes keep the written order within each group: A->B, any->C, B->A comes
                // out as any->C, A->B, B->A.
                for (const AnimatorTransition& t : layer.transitions) {
                    bool any = t.from.empty();
                    if (any != (pass == 0)) continue;
                    std::string label = fmt::format("layer '{}': transition {} -> '{}'", layer.name,
                                                    any ? std::string("(any state)") : fmt::format("'{}'", t.from), t.to);
                    // A source of -1 means "any state" here but is also findState's answer for a
                    // missing name, so the check below has to look at `any` as well.
                    Resolved::Transition rt{any ? -1 : findState(t.from), findState(t.to), {}, t.hasExitTime,
                                            t.exitTime, t.duration, t.canTransitionToSelf};
                    if ((!any && rt.from < 0) || rt.to < 0) {
                        complain(fmt::format("{} names a state that does not exist; ignored", label));
                        continue;
                    }
                    // A bad condition clears this without leaving the loop, so one run logs every
                    // bad condition of the transition.
                    bool ok = true;
                    for (const AnimatorCondition& c : t.conditions) {
                        int p = findParameter(c.parameter);
                        // The parameter's type must agree both ways: a trigger tested with when()
                        // is refused just like a bool tested with whenTrigger().
                        bool wantTrigger = c.kind == AnimatorCondition::Kind::TriggerSet;
                        if (p < 0) {
                            complain(fmt::format("{}: no parameter '{}'; ignored", label, c.parameter));
                            ok = false;
                        } else if ((parameters_[p].type == ParameterType::Trigger) != wantTrigger) {
                            complain(fmt::format("{}: parameter '{}' is not a {}; ignored", label, c.parameter,
                                                 wantTrigger ? "trigger" : "bool"));
                            ok = false;
                        } else {
                            rt.conditions.push_back({p, wantTrigger, c.value});
                        }
                    }
                    // Such a transition would have nothing to wait for. Testing `ok` first avoids
                    // a second message when the list is empty because its conditions were refused
                    // above.
                    if (ok && rt.conditions.empty() && !rt.hasExitTime) {
                        complain(fmt::format("{} has neither conditions nor an exit time; ignored", label));
                        ok = false;
                    }
                    if (ok) {
                        // Set only by accepted transitions, so a refused one with an exit time
                        // does not mark the layer as timed.
                        out.timed = out.timed || rt.hasExitTime;
                        out.transitions.push_back(std::move(rt));
                    }
                }
            }
        }
    });
    return resolved_;
}

} // namespace engine
