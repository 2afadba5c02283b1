/*
 * Builds spectator and character figures from their styles and checks their skeleton, their looks,
 * their animation states and the poses their clips produce. The tests work at two levels: some run
 * an animator with triggers over time, while the pose tests sample a clip directly at a chosen
 * fraction, which needs no state machine and gives the same pose each time. Positions are then
 * read from the bounds of the joint parts. Posing changes the figure in place, so a value needed
 * for a later comparison has to be read before the next pose is applied.
 */
#include "content/models/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/models/figure_clips.h"
#include "content/models/mesh_kit.h"
#include "engine/animation/animator.h"
#include "model_support.h"

namespace content::models {
namespace {

using engine::SceneObject;
using engine::Vec3;
using testing::expectDrawable;
using testing::nodeAt;

// The clip comparison further down stores one rotation per entry and matches them again by index,
// so both of its passes must go through this same list.
constexpr Joint kJoints[] = {Joint::Hips,  Joint::Torso,    Joint::Head, Joint::ArmL,  Joint::ForearmL, Joint::ArmR,
                             Joint::ForearmR, Joint::LegL, Joint::ShinL, Joint::LegR, Joint::ShinR};

// Left is -x, right is +x and forward is +z in all the checks that use these helpers.
struct Figures : testing::ModelWorld {
    SceneObject& figure(const FigureStyle& style) {
        SceneObject& r = root(style.name);
        buildFigure(r, style);
        return r;
    }
    // This covers the joint with everything attached below it, so raising an arm can change the
    // result for the joint that carries it. Use ownBounds where only the single part matters.
    static engine::Bounds partBounds(SceneObject& figure, Joint j) {
        return modelBounds(figure.transform().find(jointPath(j))->sceneObject());
    }
    // World bounds of the part alone, without what hangs below it.
    static engine::Bounds ownBounds(SceneObject& figure, Joint j) {
        return figure.transform().find(jointPath(j))->sceneObject().getComponent<engine::MeshRenderer>()->bounds();
    }
    // The fraction n runs from 0 to 1 over the clip, and the clip is given both the time in
    // seconds and the fraction. A 2 s clip at n = 0.25 is sampled at 0.5 s. A clip name that is
    // not in the table throws std::out_of_range.
    static void pose(SceneObject& figure, std::string_view clip, float n) {
        const FigureClipInfo& info = figureClip(clip);
        makeFigureClip(info).sample(n * info.length, n, figure);
    }
    // The joints include no separate foot, so the bottom of the lower leg's own mesh stands for
    // it, and the lower of the two legs is returned.
    static float lowestFoot(SceneObject& f) {
        return std::min(ownBounds(f, Joint::ShinL).min.y, ownBounds(f, Joint::ShinR).min.y);
    }
};

// Spectators come first and characters after them. Tests that go through the result cover a new
// kind as soon as it is in its list.
std::vector<FigureStyle> everyStyle() {
    std::vector<FigureStyle> styles;
    for (SpectatorKind k : kSpectatorKinds) styles.push_back(spectatorStyle(k));
    for (CharacterKind k : kCharacterKinds) styles.push_back(characterStyle(k));
    return styles;
}

TEST_F(Figures, EveryFigureHasItsJointsAndStandsOnItsFeet) {
    for (const FigureStyle& style : everyStyle()) {
        SceneObject& f = figure(style);
        expectDrawable(f, style.name);
        const FigureRig* rig = FigureRig::find(f);
        ASSERT_NE(rig, nullptr) << style.name;
        for (Joint j : kJoints) {
            engine::Transform* node = f.transform().find(jointPath(j));
            ASSERT_NE(node, nullptr) << style.name << " lacks " << jointPath(j);
            EXPECT_EQ(node->sceneObject().name(), jointName(j));
            // A joint can be reached by its path or through the rig, and both ways must end at the
            // very same node; otherwise code using one would move a different part from code using
            // the other.
            EXPECT_EQ(rig->node(j), node) << style.name << ": the rig's " << jointName(j);
        }
        engine::Bounds b = modelBounds(f);
        EXPECT_NEAR(b.min.y, 0.0f, 0.01f) << style.name << " does not stand on the ground";
        // The height computed from the style has to agree with the built meshes, so a change to
        // the proportions must reach both.
        EXPECT_NEAR(b.max.y, figureHeight(style), 0.05f) << style.name;
        EXPECT_GT(partBounds(f, Joint::Head).min.y, partBounds(f, Joint::Torso).center().y) << style.name;
        EXPECT_LT(ownBounds(f, Joint::ArmL).center().x, 0.0f) << style.name << ": the left arm is on the left (-x)";
        EXPECT_GT(ownBounds(f, Joint::LegR).center().x, 0.0f) << style.name;
    }
}

TEST_F(Figures, KindsLookDifferent) {
    const auto styles = everyStyle();
    std::set<std::tuple<int, int, int>> shirts;
    std::set<int> hats;
    std::set<float> heights;
    for (const FigureStyle& s : styles) {
        shirts.emplace(s.shirt.r, s.shirt.g, s.shirt.b);
        // Heights are sorted into steps of 0.05: 1.62 becomes 32 and 1.70 becomes 34. Tiny
        // differences therefore do not count as a different size.
        heights.insert(std::round(figureHeight(s) * 20.0f));
    }
    // Headwear is compared among spectators only, so a character may wear the same hat as one of
    // them.
    for (SpectatorKind k : kSpectatorKinds) hats.insert(int(spectatorStyle(k).headwear));
    EXPECT_EQ(shirts.size(), styles.size()) << "every kind has its own shirt";
    EXPECT_EQ(hats.size(), kSpectatorKinds.size()) << "every spectator kind has its own headwear";
    EXPECT_GE(heights.size(), 3u) << "small, middle and tall figures";
    // Characters wear red: they are obstacles.
    for (CharacterKind k : kCharacterKinds) {
        const auto& s = characterStyle(k).shirt;
        EXPECT_GT(s.r, 180);
        EXPECT_LT(s.g, 80);
    }
}

TEST_F(Figures, ControllerHasEveryStateAndTriggerTheGameUses) {
    SceneObject& f = figure(characterStyle(CharacterKind::Runner));
    auto& animator = f.addComponent<engine::Animator>(figureController());
    for (std::string_view state : {"Idle", "SpectatorAnimation1", "SpectatorAnimation2", "SpectatorAnimation3"})
        EXPECT_TRUE(animator.hasState(state)) << state;
    for (std::string_view trigger :
         {"run", "jog_strafe_left", "jog_strafe_right", "jog_backward", "dance_macarena", "dance_samba", "dance_gangman",
          "cheering", "cheering2", "clapping", "sitting_clap", "standing_cheering", "start"})
        EXPECT_TRUE(animator.hasParameter(trigger)) << trigger;
    // Each clip in the table must also be a state of the same name in the controller; a clip added
    // to only one of them fails here.
    for (const FigureClipInfo& clip : figureClips()) {
        EXPECT_TRUE(animator.hasState(clip.name)) << clip.name;
        EXPECT_GT(clip.length, 0.0f) << clip.name;
    }
    // An unknown clip name must fail loudly instead of falling back to some other pose.
    EXPECT_THROW(figureClip("moonwalk"), std::out_of_range);
}

TEST_F(Figures, TriggersLeadToTheirStatesAndStartRestarts) {
    SceneObject& f = figure(characterStyle(CharacterKind::Runner));
    auto& animator = f.addComponent<engine::Animator>(figureController());
    animator.advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), kIdleState);
    // Each of these constants serves both as the trigger and as the name of the state it leads to.
    // Half a second of small steps leaves time for the change to finish before the name is read.
    for (std::string_view trigger : {kRunState, kJogStrafeLeftState, kJogStrafeRightState, kDanceMacarenaState}) {
        animator.setTrigger(trigger);
        for (int i = 0; i < 30; ++i) animator.advance(1.0f / 60.0f);
        EXPECT_EQ(animator.currentStateName(), trigger);
    }
    // The same trigger again is used up (it restarts the state) rather than left set.
    animator.setTrigger(kDanceMacarenaState);
    for (int i = 0; i < 30; ++i) animator.advance(1.0f / 60.0f);
    // The dance is already well under way here. After a single step the position in the clip must
    // be almost zero, which tells a true restart from merely staying in the same state.
    animator.setTrigger(kStartTrigger);
    animator.advance(1.0f / 60.0f);
    EXPECT_EQ(animator.currentStateName(), kDanceMacarenaState);
    EXPECT_LT(animator.currentNormalizedTime(), 0.02f) << "start plays the state from its beginning";
    // A further second of play gives a trigger that was not used up the chance to move the
    // animator to another state.
    for (int i = 0; i < 60; ++i) animator.advance(1.0f / 60.0f);
    EXPECT_EQ(animator.currentStateName(), kDanceMacarenaState) << "no trigger was left over";
}

TEST_F(Figures, EveryClipKeepsTheFeetOnTheGround) {
    // Jumps leave the ground; everything else keeps a foot on it, and no foot sinks into it.
    const std::set<std::string_view> jumps = {kCheeringState, kSpectatorAnimation1State, kDanceGangmanState,
                                              kRunState, kJogBackwardState};
    // A few different builds stand in for all styles, because a clip that fits one leg length
    // could lift or sink the feet of another.
    for (const FigureStyle& style : {spectatorStyle(SpectatorKind::BigFan), spectatorStyle(SpectatorKind::KidFan),
                                     characterStyle(CharacterKind::Runner)}) {
        SceneObject& f = figure(style);
        for (const FigureClipInfo& clip : figureClips()) {
            // This takes about twenty samples across each clip, so a foot that slips only in
            // mid-movement is noticed as well.
            for (float n = 0.0f; n < 1.0f; n += 0.05f) {
                pose(f, clip.name, n);
                float foot = lowestFoot(f);
                EXPECT_GT(foot, -0.05f) << style.name << " " << clip.name << " at " << n << ": a foot in the ground";
                // The listed clips are excused only from the floating check; the check against
                // sinking above holds for them too.
                if (!jumps.count(clip.name)) {
                    EXPECT_LT(foot, 0.05f) << style.name << " " << clip.name << " at " << n << ": floating";
                }
            }
        }
    }
}

TEST_F(Figures, ClipsMoveTheLimbsTheySayTheyMove) {
    SceneObject& f = figure(characterStyle(CharacterKind::Runner));
    // There is no hand joint, so the centre of the forearm's own mesh stands for the hand.
    auto hand = [&](Joint j) { return ownBounds(f, j).center(); };

    // Running: the left foot goes ahead of the right one and then behind it.
    pose(f, kRunState, 0.25f);
    // The difference is signed: positive means the left foot is ahead. Half a cycle later it must
    // be negative, so legs that moved together or never crossed would fail.
    float ahead = ownBounds(f, Joint::ShinL).center().z - ownBounds(f, Joint::ShinR).center().z;
    pose(f, kRunState, 0.75f);
    float behind = ownBounds(f, Joint::ShinL).center().z - ownBounds(f, Joint::ShinR).center().z;
    EXPECT_GT(ahead, 0.2f);
    EXPECT_LT(behind, -0.2f);

    // Cheering: both hands up above the head.
    auto handTop = [&](Joint j) { return ownBounds(f, j).max.y; };
    pose(f, kCheeringState, 0.25f);
    EXPECT_GT(handTop(Joint::ForearmL), ownBounds(f, Joint::Head).center().y + 0.1f);
    EXPECT_GT(handTop(Joint::ForearmR), ownBounds(f, Joint::Head).center().y + 0.1f);

    // Clapping: the hands meet in front of the chest, then part.
    pose(f, kClappingState, 0.5f);
    float together = glm::length(hand(Joint::ForearmL) - hand(Joint::ForearmR));
    EXPECT_GT(hand(Joint::ForearmL).z, 0.15f) << "in front";
    pose(f, kClappingState, 0.0f);
    float apart = glm::length(hand(Joint::ForearmL) - hand(Joint::ForearmR));
    EXPECT_LT(together, 0.14f);
    // The open position is measured against the closed one, so the test asks for a visible
    // movement and not for a fixed distance.
    EXPECT_GT(apart, together + 0.08f);

    // Strafing right leads with the right leg out to the right (+x), left with the left.
    pose(f, kJogStrafeRightState, 0.5f);
    float rightSpread = ownBounds(f, Joint::ShinR).center().x;
    pose(f, kJogStrafeLeftState, 0.5f);
    // The sign is turned because the left foot goes towards -x; both spreads are then positive
    // outwards and can be compared directly.
    float leftSpread = -ownBounds(f, Joint::ShinL).center().x;
    // The start of the strafe gives the resting distance of the right foot, and at mid-clip the
    // foot must be at least 0.08 further out. Both spreads were stored before this pose replaces
    // theirs.
    pose(f, kJogStrafeRightState, 0.0f);
    EXPECT_GT(rightSpread, ownBounds(f, Joint::ShinR).center().x + 0.08f);
    EXPECT_NEAR(leftSpread, rightSpread, 0.01f) << "the two strafes mirror each other";

    // Sitting lowers the hips by about a thigh.
    pose(f, kIdleState, 0.0f);
    float standing = f.transform().find("Hips")->position().y;
    pose(f, kSittingClapState, 0.0f);
    EXPECT_LT(f.transform().find("Hips")->position().y, standing - 0.2f);

    // The macarena takes the right hand forward on the first beat and behind the head later.
    pose(f, kDanceMacarenaState, 0.1f);
    EXPECT_GT(hand(Joint::ForearmR).z, 0.3f);
    pose(f, kDanceMacarenaState, 0.85f);
    EXPECT_GT(handTop(Joint::ForearmR), f.transform().find(jointPath(Joint::Head))->position().y + 0.1f)
        << "up at the head";

    // Every clip moves something as it plays, and a pose never leaves a joint from the last one.
    for (const FigureClipInfo& clip : figureClips()) {
        pose(f, clip.name, 0.1f);
        std::vector<engine::Quat> a;
        // The rotations are copied, because the next pose overwrites the joints they come from.
        for (Joint j : kJoints) a.push_back(f.transform().find(jointPath(j))->localRotation());
        pose(f, clip.name, 0.6f);
        float moved = 0.0f;
        for (std::size_t i = 0; i < std::size(kJoints); ++i) {
            // A quaternion and its negative describe the same rotation, so the sign of the dot
            // product is dropped.
            float d = std::abs(glm::dot(a[i], f.transform().find(jointPath(kJoints[i]))->localRotation()));
            // The angle between two rotations is twice the arc cosine of their dot product: 0.9962
            // gives about 10 degrees. The cap at 1 matters because rounding can push the value
            // slightly above it, where acos returns NaN. The largest change of any joint is kept,
            // so one moving joint is enough.
            moved = std::max(moved, glm::degrees(2.0f * std::acos(std::min(d, 1.0f))));
        }
        EXPECT_GT(moved, 3.0f) << clip.name << " stands still";
    }
    // Idle has to set the arms itself; if it left them out, they would stay raised from the
    // cheering pose.
    pose(f, kCheeringState, 0.25f);
    pose(f, kIdleState, 0.0f);
    EXPECT_LT(hand(Joint::ForearmR).y, ownBounds(f, Joint::Torso).max.y) << "idle puts the arms back down";
}

// The two figures differ in size but are posed by the same clip. Feet near the ground on both,
// with hips at different heights, show that the pose is fitted to each figure and not taken from
// fixed positions.
TEST_F(Figures, ClipsPoseEachFigureAtItsOwnSize) {
    SceneObject& kid = figure(spectatorStyle(SpectatorKind::KidFan));
    SceneObject& tall = figure(spectatorStyle(SpectatorKind::TallFan));
    pose(kid, kSittingClapState, 0.0f);
    pose(tall, kSittingClapState, 0.0f);
    EXPECT_LT(lowestFoot(kid), 0.03f);
    EXPECT_LT(lowestFoot(tall), 0.03f);
    EXPECT_LT(kid.transform().find("Hips")->position().y, tall.transform().find("Hips")->position().y);
    // A clip on an object without a rig does nothing (and does not crash).
    SceneObject& bare = root("Bare");
    // The child has the name of a real joint, so a clip that searched by name alone would turn it.
    // The unchanged identity rotation, written with w first, shows that the missing rig stops the
    // clip.
    world.createObject("Hips", &bare.transform());
    EXPECT_NO_THROW(pose(bare, kRunState, 0.3f));
    EXPECT_EQ(bare.transform().find("Hips")->localRotation(), engine::Quat(1, 0, 0, 0));
}

} // namespace
} // namespace content::models
