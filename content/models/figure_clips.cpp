#include "content/models/figure_clips.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/models/mesh_kit.h"
#include "engine/scene/scene_object.h"

namespace content::models {

using engine::Vec3;

namespace {

constexpr float kTau = glm::two_pi<float>();
constexpr float kLeft = -1.0f;
constexpr float kRight = 1.0f;

float radians(float degrees) { return glm::radians(degrees); }

// Angles in degrees. `forward` swings the arm to the front, `out` lifts it sideways, `inward`
// turns a raised arm across the body, `elbow` bends the forearm forward.
void arm(FigurePose& p, float side, float forward, float out, float elbow, float inward = 0.0f) {
    p[side < 0 ? Joint::ArmL : Joint::ArmR] = Vec3(-forward, -side * inward, side * out);
    p[side < 0 ? Joint::ForearmL : Joint::ForearmR] = Vec3(-elbow, 0, 0);
}

// `forward` lifts the thigh to the front, `out` spreads it, `knee` bends the shin back.
void leg(FigurePose& p, float side, float forward, float out, float knee) {
    p[side < 0 ? Joint::LegL : Joint::LegR] = Vec3(-forward, 0, side * out);
    p[side < 0 ? Joint::ShinL : Joint::ShinR] = Vec3(knee, 0, 0);
}

// An adult's leg in hip heights: thigh, shin with the sole, and the shoe's toe and heel from
// the ankle. Other figures differ by a few percent, which the ground forgives.
constexpr float kThigh = 0.28f / 0.61f;
constexpr float kShinFoot = 0.33f / 0.61f;
constexpr float kToe = 0.135f / 0.61f;
constexpr float kHeel = 0.065f / 0.61f;

// How far below the hip joint the lowest point of that leg's shoe lies, in hip heights.
float legReach(const FigurePose& p, float side) {
    const Vec3& thigh = p[side < 0 ? Joint::LegL : Joint::LegR];
    const Vec3& shin = p[side < 0 ? Joint::ShinL : Joint::ShinR];
    float f = radians(-thigh.x), o = radians(thigh.z), k = radians(shin.x);
    float pitch = f - k;  // of the shin, forward positive
    float dip = pitch < 0 ? kToe * std::sin(-pitch) : kHeel * std::sin(pitch);
    return kThigh * std::cos(o) * std::cos(f) +
           kShinFoot * (std::cos(o) * std::cos(f) * std::cos(k) + std::sin(f) * std::sin(k)) + dip;
}

// Puts the hips at the height where the lower foot just meets the ground; set the legs first.
void plant(FigurePose& p) { p.hipsOffset.y = std::max(legReach(p, kLeft), legReach(p, kRight)) - 1.0f; }

// Both legs bent alike, feet planted.
void crouch(FigurePose& p, float forward, float knee) {
    leg(p, kLeft, forward, 3, knee);
    leg(p, kRight, forward, 3, knee);
    plant(p);
}

FigurePose idle(float, float n) {
    FigurePose p;
    float s = std::sin(kTau * n);
    p[Joint::Torso] = Vec3(2.0f + 1.2f * s, 0, 0);
    p[Joint::Head] = Vec3(-2.0f + 2.0f * std::cos(kTau * n), 12.0f * s, 0);
    arm(p, kLeft, 3, 4 + 2 * s, 10 + 3 * s);
    arm(p, kRight, 3, 4 + 2 * s, 10 + 3 * s);
    crouch(p, 4, 6);
    p.hipsOffset.y += 0.006f * s;
    return p;
}

// One stride of each leg per cycle; `lean` tips the body, `reach` scales the swing.
FigurePose stride(float phase, float lean, float reach) {
    FigurePose p;
    float s = std::sin(phase), c = std::cos(phase);
    leg(p, kLeft, 42 * reach * s, 2, 10 + 65 * reach * std::max(0.0f, c));
    leg(p, kRight, -42 * reach * s, 2, 10 + 65 * reach * std::max(0.0f, -c));
    arm(p, kLeft, -38 * reach * s, 10, 85);
    arm(p, kRight, 38 * reach * s, 10, 85);
    p[Joint::Torso] = Vec3(lean, -8 * reach * s, 0);
    p[Joint::Head] = Vec3(-lean * 0.6f, 8 * reach * s, 0);
    plant(p);
    p.hipsOffset.y += 0.07f * reach * std::abs(s);
    return p;
}

FigurePose run(float, float n) { return stride(kTau * n, 12, 1.0f); }
// Played backwards: the legs trace the stride the other way round.
FigurePose jogBackward(float, float n) { return stride(-kTau * n, -4, 0.72f); }

FigurePose strafe(float n, float side) {
    FigurePose p;
    float spread = 0.5f - 0.5f * std::cos(kTau * n);
    float lead = 4 + 24 * spread, trail = 4 + 10 * spread, knee = 18 + 12 * spread;
    leg(p, side, 10, lead, knee);
    leg(p, -side, 10, trail, knee);
    plant(p);
    p.hipsOffset.y += 0.05f * spread;
    p[Joint::Torso] = Vec3(6, 0, -side * 6);
    p[Joint::Head] = Vec3(-4, side * 18, side * 4);
    arm(p, kLeft, 20 + 10 * std::cos(kTau * n), 22 + 8 * spread, 70);
    arm(p, kRight, 20 - 10 * std::cos(kTau * n), 22 + 8 * spread, 70);
    return p;
}

FigurePose strafeLeft(float, float n) { return strafe(n, kLeft); }
FigurePose strafeRight(float, float n) { return strafe(n, kRight); }

// Eight beats: each arm in turn goes forward, a little higher, to the other shoulder, behind
// the head; the left arm follows the right one beat later.
FigurePose macarena(float, float n) {
    struct ArmKey {
        float forward, out, elbow, inward;
    };
    constexpr ArmKey keys[4] = {
        {88, 0, 0, 8},      // forward
        {104, 0, 10, 10},   // forward, higher
        {74, 0, 120, 52},   // hand on the other shoulder
        {30, 138, 118, 0},  // hand behind the head
    };
    FigurePose p;
    float beat = n * 8.0f;
    int k = std::clamp(int(beat), 0, 7);
    float f = beat - float(k);
    for (float side : {kRight, kLeft}) {
        auto keyAt = [side](int b) { return side > 0 ? b / 2 : ((b + 7) % 8) / 2; };
        const ArmKey& from = keys[keyAt((k + 7) % 8)];
        const ArmKey& to = keys[keyAt(k)];
        float w = smooth01(f / 0.35f);
        arm(p, side, glm::mix(from.forward, to.forward, w), glm::mix(from.out, to.out, w),
            glm::mix(from.elbow, to.elbow, w), glm::mix(from.inward, to.inward, w));
    }
    float sway = std::sin(kTau * n * 4.0f);
    p[Joint::Hips] = Vec3(0, 6 * sway, 8 * sway);
    p[Joint::Torso] = Vec3(2, -4 * sway, -6 * sway);
    p[Joint::Head] = Vec3(0, 0, -3 * sway);
    crouch(p, 8, 14 + 8 * std::abs(sway));
    return p;
}

FigurePose samba(float, float n) {
    FigurePose p;
    float s = std::sin(kTau * n);
    leg(p, kLeft, 8 + 12 * s, 4, 20 + 18 * s);
    leg(p, kRight, 8 - 12 * s, 4, 20 - 18 * s);
    plant(p);
    p[Joint::Hips] = Vec3(0, 8 * s, 10 * s);
    p[Joint::Torso] = Vec3(0, -6 * s, -14 * s);
    p[Joint::Head] = Vec3(0, 0, 6 * s);
    arm(p, kRight, 25, 110 + 20 * s, 40 - 15 * s);
    arm(p, kLeft, 25, 110 - 20 * s, 40 + 15 * s);
    return p;
}

// Riding an invisible horse: wrists crossed in front, hopping from foot to foot.
FigurePose gangman(float, float n) {
    FigurePose p;
    float u = std::sin(kTau * n), bounce = std::sin(2.0f * kTau * n);
    float liftL = std::max(0.0f, u), liftR = std::max(0.0f, -u);
    leg(p, kLeft, 10 + 38 * liftL, 6, 22 + 62 * liftL);
    leg(p, kRight, 10 + 38 * liftR, 6, 22 + 62 * liftR);
    plant(p);
    p.hipsOffset.y += 0.06f * std::abs(u);
    arm(p, kRight, 62 + 6 * bounce, 0, 38, 30);
    arm(p, kLeft, 62 + 6 * bounce, 0, 38, 30);
    p[Joint::Torso] = Vec3(8 + 4 * bounce, 0, 0);
    p[Joint::Head] = Vec3(-6, 0, 0);
    return p;
}

// Jumping with both arms up.
FigurePose cheering(float, float n) {
    FigurePose p;
    float s = std::sin(kTau * n);
    float air = std::max(0.0f, s), dip = std::max(0.0f, -s);
    crouch(p, 26 * dip + 6 * air, 52 * dip + 30 * air);
    p.hipsOffset.y += 0.26f * air;
    p[Joint::Torso] = Vec3(10 * dip - 4 * air, 0, 0);
    p[Joint::Head] = Vec3(-8 * air, 0, 0);
    arm(p, kLeft, 8, 148 + 24 * air, 14 - 10 * air);
    arm(p, kRight, 8, 148 + 24 * air, 14 - 10 * air);
    return p;
}

// One fist pumping the air, the other hand on the hip.
FigurePose cheering2(float, float n) {
    FigurePose p;
    float pump = 0.5f - 0.5f * std::cos(kTau * n);
    crouch(p, 6 + 6 * pump, 10 + 14 * pump);
    arm(p, kRight, 10, 160 - 25 * pump, 15 + 80 * pump);
    arm(p, kLeft, -12, 42, 100, -30);
    p[Joint::Torso] = Vec3(2, 0, 5);
    p[Joint::Head] = Vec3(-8 * pump, 8, 0);
    return p;
}

void clapArms(FigurePose& p, float n) {
    // Quick together, slower apart.
    float together = std::pow(0.5f - 0.5f * std::cos(kTau * n), 1.6f);
    arm(p, kLeft, 64, 0, 58, 2 + 28 * together);
    arm(p, kRight, 64, 0, 58, 2 + 28 * together);
}

FigurePose clapping(float, float n) {
    FigurePose p;
    clapArms(p, n);
    crouch(p, 6, 8 + 8 * (0.5f - 0.5f * std::cos(kTau * n)));
    p[Joint::Head] = Vec3(5 * std::sin(kTau * n), 0, 0);
    return p;
}

FigurePose sittingClap(float, float n) {
    FigurePose p;
    clapArms(p, n);
    leg(p, kLeft, 88, 8, 88);
    leg(p, kRight, 88, 8, 88);
    plant(p);
    p[Joint::Torso] = Vec3(-6, 0, 0);
    p[Joint::Head] = Vec3(-4 + 4 * std::sin(kTau * n), 0, 0);
    return p;
}

// Both arms up, waving from side to side.
FigurePose standingCheering(float, float n) {
    FigurePose p;
    float s = std::sin(kTau * n);
    arm(p, kRight, 12, 148 + 22 * s, 15);
    arm(p, kLeft, 12, 148 - 22 * s, 15);
    p[Joint::Torso] = Vec3(0, 0, 7 * s);
    p[Joint::Hips] = Vec3(0, 0, -3 * s);
    p[Joint::Head] = Vec3(-6, 0, 5 * s);
    crouch(p, 6, 10 + 8 * std::abs(s));
    return p;
}

const FigureClipInfo kClips[] = {
    {kIdleState, 2.4f, true, idle},
    {kRunState, 0.6f, true, run},
    {kJogBackwardState, 0.75f, true, jogBackward},
    {kJogStrafeLeftState, 0.5f, true, strafeLeft},
    {kJogStrafeRightState, 0.5f, true, strafeRight},
    {kDanceMacarenaState, 4.0f, true, macarena},
    {kDanceSambaState, 0.8f, true, samba},
    {kDanceGangmanState, 1.0f, true, gangman},
    {kCheeringState, 0.9f, true, cheering},
    {kCheering2State, 0.7f, true, cheering2},
    {kClappingState, 0.5f, true, clapping},
    {kSittingClapState, 0.5f, true, sittingClap},
    {kStandingCheeringState, 1.2f, true, standingCheering},
    {kSpectatorAnimation1State, 0.9f, true, cheering},
    {kSpectatorAnimation2State, 0.5f, true, clapping},
    {kSpectatorAnimation3State, 1.2f, true, standingCheering},
};

// The states a trigger of the same name leads to.
constexpr std::string_view kTriggered[] = {
    kRunState,      kJogBackwardState, kJogStrafeLeftState, kJogStrafeRightState, kDanceMacarenaState,
    kDanceSambaState, kDanceGangmanState, kCheeringState,   kCheering2State,      kClappingState,
    kSittingClapState, kStandingCheeringState,
};

} // namespace

std::span<const FigureClipInfo> figureClips() { return kClips; }

const FigureClipInfo& figureClip(std::string_view name) {
    for (const FigureClipInfo& c : kClips)
        if (c.name == name) return c;
    throw std::out_of_range("no figure clip named '" + std::string(name) + "'");
}

engine::AnimationClip makeFigureClip(const FigureClipInfo& info) {
    FigureMotion motion = info.motion;
    return engine::AnimationClip{std::string(info.name), info.length, info.loop,
                                 [motion](float t, float n, engine::SceneObject& root) {
                                     if (const FigureRig* rig = FigureRig::find(root)) rig->apply(motion(t, n));
                                 }};
}

std::shared_ptr<const engine::AnimatorController> figureController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Figure");
        for (std::string_view trigger : kTriggered) c->addTrigger(std::string(trigger));
        c->addTrigger(std::string(kStartTrigger));
        auto& layer = c->addLayer("Base");
        for (const FigureClipInfo& clip : kClips) layer.addState(std::string(clip.name), makeFigureClip(clip));
        layer.setDefaultState(std::string(kIdleState));
        // A trigger fired again while its state plays restarts it, so no trigger is left over to
        // fire later by surprise.
        for (std::string_view trigger : kTriggered) {
            layer.addAnyStateTransition(std::string(trigger))
                .whenTrigger(std::string(trigger))
                .withDuration(0.15f)
                .toSelf();
        }
        for (const FigureClipInfo& clip : kClips) {
            layer.addTransition(std::string(clip.name), std::string(clip.name)).whenTrigger(std::string(kStartTrigger));
        }
        return c;
    }();
    return controller;
}

} // namespace content::models
