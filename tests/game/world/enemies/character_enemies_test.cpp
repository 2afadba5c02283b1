/*
 * Checks the character obstacles by letting frames pass on a script's node and reading the states
 * and poses of its animators. The fixture's add() attaches a script and gives it a template, the
 * test then sets the public fields, and the first frame() turns those fields into characters, so
 * the fields have to be set before that frame. Poses are compared through yawOf and wrap180, and
 * animations through stateOf, where the recording controller shows a fired trigger as a state of
 * the same name and "Idle" when none fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_enemy_side_strafe_script.h"
#include "game/world/enemies/character_icon_script.h"
#include "game/world/enemies/character_spectator_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/world_test_scene.h"

namespace {

const std::vector<std::string> kCharacterTriggers = {
    "run",         "jog_strafe_left", "jog_strafe_right", "jog_backward", "dance_macarena",
    "dance_samba", "dance_gangman",   "cheering",         "cheering2",    "clapping",
    "sitting_clap", "standing_cheering", "start"};

// A character: its root carries the controller; the template turns it a little so the test sees
// that creation keeps the template's rotation under the extra turn.
engine::Template characterTemplate() {
    // The controller is made once per characterTemplate() call and captured by the builder. The
    // yaw of 10 and the height of 0.25 come back in the tests: ring and strafer checks subtract
    // the 10 from the measured yaw, and the dancer check expects the 0.25 to survive creation.
    return {"Character", [controller = recordingController(kCharacterTriggers)](engine::SceneObject& root) {
                root.addComponent<engine::Animator>(controller);
                root.transform().setLocalRotation(engine::quatFromEuler({0.0f, 10.0f, 0.0f}));
                root.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
            }};
}

// Yaw of a node's local rotation, degrees in (-180, 180].
float yawOf(const engine::Transform& t) {
    // Turning the local +z axis and reading its heading in the xz plane gives the yaw without
    // splitting the rotation into Euler angles. This needs a rotation that does not tip z to the
    // vertical, where x and z are both near 0.
    const glm::vec3 f = t.localRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}
// Folds an angle into (-180, 180] so that equal headings compare equal. fmod keeps the sign of its
// input, hence the two corrections: -270 becomes 90, and both 540 and -180 become 180. Callers
// wrap the difference of two angles and expect about 0, which also works across the seam: 179
// against -181 gives 360, then 0.
float wrap180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::string stateOf(const engine::Animator* a) { return a->currentStateName(0); }

struct Characters : ::testing::Test, WorldTestScene {
    engine::SceneObject& node = world.createObject("Enemies");
    template <class T> T& add() {
        T& script = node.addComponent<T>();
        script.characterTemplate = characterTemplate();
        return script;
    }
};

} // namespace

TEST_F(Characters, RingOfFourRunnersIsSpreadAndFacesAlongTheCircle) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        engine::SceneObject& ringNode = world.createObject(reverse ? "Reverse ring" : "Ring");
        auto& ring = ringNode.addComponent<CharacterEnemyRunCircleScript>();
        ring.characterTemplate = characterTemplate();
        ring.numberOfEnemies = 4;
        ring.radius = 3.0f;
        ring.reverse = reverse;
        frame();
        ASSERT_EQ(ring.enemyAnimators.size(), 4u);
        const float angles[] = {0, 90, 180, 270};
        // Forward runners face 180 - angle and reversed ones -angle, half a turn apart. At 90
        // degrees that is 90 against -90.
        const float facings[] = {180, 90, 0, -90};
        const float reverseFacings[] = {0, -90, -180, -270};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const engine::Transform& t = ring.enemyAnimators[i]->transform();
            const glm::vec3 expected = CharacterEnemyRunCircleScript::getPositionOnCircle(3.0f, angles[i]);
            EXPECT_NEAR(glm::length(t.localPosition() - expected), 0.0f, 1e-4f);
            const float facing = reverse ? reverseFacings[i] : facings[i];
            // Compared unwrapped: the last reversed runner must give -270, not the equal heading
            // 90. The measured yaw below needs wrapping, because yawOf folds its answer.
            EXPECT_FLOAT_EQ(ring.getEnemyFacingAngle(angles[i], reverse), facing);
            // The measured yaw holds the template's 10 degrees as well as the facing, so runner 1
            // of the forward ring reads about 100: 100 - 10 - 90 = 0.
            EXPECT_NEAR(wrap180(yawOf(t) - 10.0f - facing), 0.0f, 1e-2f);
            EXPECT_EQ(t.sceneObject().layer(), GameConstants::ENEMY_LAYER);
            EXPECT_EQ(t.parent(), &ringNode.transform());
            EXPECT_EQ(stateOf(ring.enemyAnimators[i]), "run");
        }
    }
}

TEST_F(Characters, RingFollowersTrailTheirLeaderByAFixedArc) {
    auto& ring = add<CharacterEnemyRunCircleScript>();
    ring.numberOfEnemies = 3;
    ring.enemyDuplicates = 2;
    ring.radius = 2.0f;
    ring.runBackward = true;
    frame();
    // Three leaders with two followers each, stored leader first and then its followers: leader 1
    // is at index 3, its second follower at 5.
    ASSERT_EQ(ring.enemyAnimators.size(), 9u);
    const float followerStep = 1.4f * 360.0f / (2.0f * 6.2831855f);  // about 40.1 degrees
    for (int leader = 0; leader < 3; ++leader) {
        for (int j = 0; j <= 2; ++j) {
            // Followers sit at smaller angles than their leader. Leader 1's second follower is at
            // 120 - 80.2 = 39.8 degrees, and those of leader 0 are at negative angles.
            const float angle = 120.0f * leader - j * followerStep;
            const engine::Animator* a = ring.enemyAnimators[leader * 3 + j];
            EXPECT_NEAR(glm::length(a->transform().localPosition() -
                                    CharacterEnemyRunCircleScript::getPositionOnCircle(2.0f, angle)),
                        0.0f, 1e-4f);
            // Backwards: facing against the direction of travel.
            EXPECT_NEAR(wrap180(yawOf(a->transform()) - 10.0f - (360.0f - angle)), 0.0f, 1e-2f);
            EXPECT_EQ(stateOf(a), "jog_backward");
        }
    }
}

// 360 / 7 is 51.43, and the step is cut to 51. The last runner shows it best: 6 * 51 = 306 instead
// of 308.57, about 0.18 units apart on radius 4, far over the tolerance.
TEST_F(Characters, RingWithSevenRunnersStepsWholeDegrees) {
    auto& ring = add<CharacterEnemyRunCircleScript>();
    ring.numberOfEnemies = 7;
    ring.radius = 4.0f;
    frame();
    const glm::vec3 expected = CharacterEnemyRunCircleScript::getPositionOnCircle(4.0f, 6 * 51.0f);
    EXPECT_NEAR(glm::length(ring.enemyAnimators[6]->transform().localPosition() - expected), 0.0f, 1e-4f);
}

TEST_F(Characters, RingTurnsAtARateSetByItsRadiusUntilTheBallDies) {
    auto& ring = add<CharacterEnemyRunCircleScript>();
    ring.numberOfEnemies = 2;
    ring.radius = 5.0f;
    frame(0.5f);
    // 1000 / (2 pi 5) = 31.83 degrees a second.
    EXPECT_NEAR(ring.rotationAngle, 0.5f * 1000.0f / (2.0f * 3.14159265f * 5.0f), 1e-3f);
    const float before = yawOf(node.transform());
    frame(0.5f);
    EXPECT_NEAR(wrap180(yawOf(node.transform()) - before), 15.915f, 1e-2f);

    ring.handlePlayerDead();
    const glm::quat stopped = node.transform().localRotation();
    frame();
    EXPECT_FALSE(ring.rotate);
    EXPECT_EQ(node.transform().localRotation(), stopped);
    for (auto* a : ring.enemyAnimators) EXPECT_EQ(stateOf(a), "dance_macarena");
    ring.disableEnemy();
    EXPECT_FALSE(ring.enemyAnimators[0]->sceneObject().activeInHierarchy());
}

// Followers are made per leader, so three duplicates of nobody give no characters, and a count of
// zero is accepted without an error.
TEST_F(Characters, RingWithoutRunnersMakesNothing) {
    auto& ring = add<CharacterEnemyRunCircleScript>();
    ring.numberOfEnemies = 0;
    ring.enemyDuplicates = 3;
    ring.radius = 2.0f;
    frame();
    EXPECT_TRUE(ring.enemyAnimators.empty());
    EXPECT_EQ(node.transform().childCount(), 0u);
}

TEST_F(Characters, StrafersMoveInMirrorImageAndSwitchTheirStrafeAtTheEnds) {
    auto& column = add<CharacterEnemySideStrafeScript>();
    column.numberOfEnemies = 3;
    column.radius = 1.5f;
    // A frame of zero length creates the characters without moving them, so x still starts from 0
    // in the sums below.
    frame(0.0f);
    ASSERT_TRUE(column.enemyAnimators);
    const auto& characters = *column.enemyAnimators;
    ASSERT_EQ(characters.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(characters[k]->transform().localPosition().z, 1.3f * k, 1e-5f);
        EXPECT_NEAR(wrap180(yawOf(characters[k]->transform()) - 10.0f - 180.0f), 0.0f, 1e-2f);
    }
    frame();  // the first frame's triggers take effect
    EXPECT_EQ(stateOf(characters[0]), "jog_strafe_left");
    EXPECT_EQ(stateOf(characters[1]), "jog_strafe_right");
    EXPECT_EQ(stateOf(characters[2]), "jog_strafe_left");

    // 0.25 s at 2 units a second: characters 0 and 2 go to +x, 1 to -x.
    frame(0.25f);
    // The plain frame() before this one added 1/60 s of movement: 2 / 60 = 0.033, plus 0.25 * 2 =
    // 0.5.
    EXPECT_NEAR(characters[0]->transform().localPosition().x, 0.5f + 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(characters[1]->transform().localPosition().x, -(0.5f + 2.0f / 60.0f), 1e-4f);
    EXPECT_NEAR(characters[2]->transform().localPosition().x, 0.5f + 2.0f / 60.0f, 1e-4f);
    EXPECT_EQ(stateOf(characters[0]), "jog_strafe_left");

    // Reaching the end turns them, and the strafe switches in that frame.
    frame(1.0f);
    // From 0.533 a step of 2 would end at 2.533; the position is held at the radius instead.
    EXPECT_FLOAT_EQ(characters[0]->transform().localPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(characters[1]->transform().localPosition().x, -1.5f);
    EXPECT_EQ(stateOf(characters[0]), "jog_strafe_right");
    EXPECT_EQ(stateOf(characters[1]), "jog_strafe_left");
    EXPECT_NEAR(characters[2]->transform().localPosition().z, 2.6f, 1e-5f);

    column.handlePlayerDead();
    const glm::vec3 still = characters[0]->transform().localPosition();
    frame();
    EXPECT_EQ(characters[0]->transform().localPosition(), still);
    EXPECT_EQ(stateOf(characters[1]), "dance_macarena");
}

TEST_F(Characters, SyncedStrafersMoveTogetherAndAFractionalCountRoundsUp) {
    auto& column = add<CharacterEnemySideStrafeScript>();
    column.numberOfEnemies = 2.5f;
    column.radius = 1.0f;
    column.syncMove = true;
    frame(0.0f);
    ASSERT_EQ(column.enemyAnimators->size(), 3u);
    frame(0.25f);
    for (auto* c : *column.enemyAnimators) {
        // In step, the whole column starts towards -x, as character 1 does in the mirrored case,
        // and so plays the same right strafe. 0.25 s at 2 units a second gives 0.5, short of the
        // radius of 1.
        EXPECT_NEAR(c->transform().localPosition().x, -0.5f, 1e-5f);
        EXPECT_EQ(stateOf(c), "jog_strafe_right");
    }
}

TEST_F(Characters, DancersAndSpectatorsPlayTheirFirstChosenAnimationAndStayWhenDisabled) {
    // When several flags are set the order is samba, macarena, gangman. A row switches off the
    // flags above its answer and leaves the later ones on; the last row has no flag and stays
    // idle.
    struct DanceCase {
        bool samba, macarena, gangman;
        const char* expected;
    } dances[] = {{true, true, true, "dance_samba"},
                  {false, true, true, "dance_macarena"},
                  {false, false, true, "dance_gangman"},
                  {false, false, false, "Idle"}};
    for (const auto& c : dances) {
        SCOPED_TRACE(c.expected);
        auto& dancer = world.createObject("Dancer").addComponent<CharacterDancingScript>();
        dancer.characterTemplate = characterTemplate();
        dancer.danceSamba = c.samba;
        dancer.danceMacarena = c.macarena;
        dancer.danceGangman = c.gangman;
        frame();
        ASSERT_NE(dancer.characterAnimator, nullptr);
        EXPECT_EQ(stateOf(dancer.characterAnimator), c.expected);
        // The template's placement stands.
        EXPECT_FLOAT_EQ(dancer.characterAnimator->transform().localPosition().y, 0.25f);
        EXPECT_EQ(dancer.characterAnimator->sceneObject().layer(), GameConstants::ENEMY_LAYER);
        dancer.disableEnemy();
        dancer.handlePlayerDead();
        EXPECT_TRUE(dancer.sceneObject().activeInHierarchy());
    }

    // Order of choice: cheering, cheering2, clapping, sitting_clap, standing_cheering. Rows set
    // the expected flag together with the next one down, where one exists, so a swapped pair in
    // the chain would show.
    struct CheerCase {
        bool cheering, cheering2, clapping, sitting, standing;
        const char* expected;
    } cheers[] = {{false, true, true, false, false, "cheering2"},
                  {true, true, false, false, false, "cheering"},
                  {false, false, true, true, true, "clapping"},
                  {false, false, false, true, true, "sitting_clap"},
                  {false, false, false, false, true, "standing_cheering"},
                  {false, false, false, false, false, "Idle"}};
    for (const auto& c : cheers) {
        SCOPED_TRACE(c.expected);
        auto& spectator = world.createObject("Spectator").addComponent<CharacterSpectatorScript>();
        spectator.characterTemplate = characterTemplate();
        spectator.cheering = c.cheering;
        spectator.cheering2 = c.cheering2;
        spectator.clapping = c.clapping;
        spectator.sitting_clap = c.sitting;
        spectator.standing_cheering = c.standing;
        frame();
        EXPECT_EQ(stateOf(spectator.characterAnimator), c.expected);
        EXPECT_EQ(spectator.characterAnimator->sceneObject().layer(), GameConstants::ENEMY_LAYER);
        spectator.disableEnemy();
        EXPECT_TRUE(spectator.sceneObject().activeInHierarchy());
    }
}

TEST_F(Characters, ACharacterTemplateWithoutControllerIsNamedInTheError) {
    auto& dancer = node.addComponent<CharacterDancingScript>();
    dancer.characterTemplate = {"Statue", [](engine::SceneObject&) {}};
    const std::string problem = problemIn(node);
    EXPECT_NE(problem.find("'Statue' has no animation controller"), std::string::npos) << problem;
    EXPECT_NE(problem.find("'Enemies'"), std::string::npos) << problem;
    EXPECT_NE(problem.find("CharacterDancingScript.characterTemplate"), std::string::npos) << problem;
}

TEST_F(Characters, IconPlaysItsNamedAnimationOnce) {
    engine::SceneObject& figure = world.createObject("Figure");
    auto& animator = figure.addComponent<engine::Animator>(recordingController(kCharacterTriggers));
    auto& icon = node.addComponent<CharacterIconScript>();
    icon.characterAnimator = &animator;
    icon.animation = "dance_samba";
    frame();
    EXPECT_EQ(animator.currentStateName(0), "dance_samba");
}

TEST_F(Characters, AnimationGroupRestartsItsAnimatorsEveryWaitTime) {
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& glove = world.createObject("Glove");
        // "back" serves the test: it moves an animator out of "start", so the next firing can be
        // seen as a change.
        animators.push_back(&glove.addComponent<engine::Animator>(recordingController({"start", "back"})));
    }
    auto& group = node.addComponent<MultipleEnemiesControllerScript>();
    group.waitTime = 2.0f;
    group.animator1 = animators[0];
    group.animator3 = animators[1];  // gaps are skipped
    group.animator4 = animators[2];
    std::vector<int> firings;
    // 365 frames are about 6.08 s: enough for the third firing at 6 s, well short of a fourth at 8
    // s.
    for (int f = 1; f <= 60 * 6 + 5; ++f) {
        frame();
        if (animators[0]->currentStateName(0) == "start") {
            firings.push_back(f);
            for (auto* a : animators) a->setTrigger("back");
            frame();
            // The frame that lets "back" take effect is counted too, so firings hold true frame
            // numbers.
            ++f;
        }
    }
    EXPECT_EQ(group.animators.size(), 3u);
    ASSERT_EQ(firings.size(), 3u);
    // About 2 s, 4 s and 6 s after the start.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(firings[i] / 60.0, 2.0 * (i + 1), 0.05);
}
