/*
 * Instantiates the game's registered templates in a test world and checks what the scripts rely
 * on: the components on the root, the nodes and effects that script fields point at, the
 * parameters and states of the animators, and the layers that meet. The usual course of a test is
 * to make a template, step some frames so that its start-up work is done, then trigger something
 * and look at the result. Helpers boil meshes, materials and particle colours down to strings, so
 * the size of a set shows how many templates differ. Tests of roads and coin lines lay a path
 * first, because those templates build along it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/models/mesh_kit.h"
#include "content/models/balls.h"
#include "content/templates/template_names.h"
#include "content/templates/template_test_world.h"
#include "game/world/trigger_layers.h"
#include "engine/animation/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_system.h"
#include "engine/render/camera.h"
#include "game/model/game_constants.h"
#include "game/world/bonus/bonus_level_coin_script.h"
#include "game/world/bonus/bonus_level_coins_manager_script.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/enemies/base_character_enemy_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/screens/screens.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

namespace ct = content::templates;
using RolvexGame::Model::PlayerBallEnum;

namespace {

// Every name the scene files may use.
std::vector<std::string_view> allTemplateNames() {
    // The templates that stand alone are listed by hand, and the rest is gathered from the tables
    // of screens, balls, spectators, obstacles, characters and scenery. A new row in one of those
    // tables is therefore expected without a change here, while a new template outside them has to
    // be added to this list.
    std::vector<std::string_view> names{ct::kPlayerBall, ct::kPlayerBallFactory, ct::kGoal,  ct::kBoxGlove,
                                        ct::kRotatingBarShort, ct::kRotatingBar, ct::kRotatingBarLong,
                                        ct::kBonusCoin, ct::kBonusCoinsLine, ct::kRoad, ct::kChannelRoad,
                                        ct::kMainCamera, ct::kUICamera, ct::kLighting, ct::kShopPlatform,
                                        ct::kCoinsRewardEffect};
    for (const auto& screen : RolvexGame::Screens::kScreens) names.push_back(screen.templateName);
    for (const auto& ball : ct::ballTemplateNames()) names.insert(names.end(), {ball.model, ball.trail, ball.explode});
    // Converting to a span gives the four arrays one common type whatever their lengths, which the
    // braced list of this loop needs.
    for (auto group : {std::span<const std::string_view>(ct::kSpectatorTemplates),
                       std::span<const std::string_view>(ct::kObstacleTemplates),
                       std::span<const std::string_view>(ct::kCharacterTemplates),
                       std::span<const std::string_view>(ct::kSceneryTemplates)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// Googletest constructs a new fixture for each test, so the objects one test makes, destroys or
// moves are not there for the next.
struct Templates : ::testing::Test, TemplateTestWorld {};

// Everything that draws below `root`: meshes, materials and their colours, in tree order.
std::string lookOf(const engine::SceneObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    std::string look;
    for (const engine::MeshRenderer* r : renderers) {
        const auto* filter = r->sceneObject().getComponent<engine::MeshFilter>();
        // A renderer without a mesh has nothing to draw, so it adds nothing to the string, its
        // materials included.
        if (!filter || !filter->sharedMesh) continue;
        const engine::Mesh& mesh = *filter->sharedMesh;
        unsigned colorSum = 0;
        // The weights keep the channels apart: a pure red vertex adds 765, a green one 1275 and a
        // blue one 1785, where a plain sum would give 255 for each. The order of the vertices does
        // not matter, so two meshes with the same colours in other places get the same sum.
        for (const engine::Color32& c : mesh.colors()) colorSum += c.r * 3u + c.g * 5u + c.b * 7u;
        look += fmt::format("{}:{}:{}|", mesh.name(), mesh.vertexCount(), colorSum);
        for (const auto& m : r->sharedMaterials) {
            if (!m) continue;
            const auto& t = m->texture;
            look += fmt::format("{},{},{},{};{},{},{},{},{},{},{}|", m->color.r, m->color.g, m->color.b,
                                m->useVertexColors, static_cast<int>(t.kind), t.colorA.r, t.colorA.g, t.colorA.b,
                                t.colorB.r, t.colorB.g, t.colorB.b);
        }
    }
    return look;
}

// Particle colours of an effect, its child systems included.
std::string colorsOf(const engine::SceneObject& root) {
    // Two effects count as different when a red, green or blue value at either end of a start
    // colour range differs. Alpha is not part of the string, so effects that differ in
    // transparency alone would look the same here.
    std::vector<engine::ParticleSystem*> systems;
    root.getComponentsInChildren(systems, true);
    std::string colors;
    for (const engine::ParticleSystem* ps : systems)
        colors += fmt::format("{},{},{}-{},{},{}|", ps->startColor.min.r, ps->startColor.min.g, ps->startColor.min.b,
                              ps->startColor.max.r, ps->startColor.max.g, ps->startColor.max.b);
    return colors;
}

} // namespace

TEST_F(Templates, EveryNameIsRegisteredOnceAndNothingElse) {
    std::vector<std::string_view> expected = allTemplateNames();
    std::set<std::string> unique(expected.begin(), expected.end());
    // A set drops repeats, so fewer entries than in the list means that a name stands in two
    // places. Comparing the sets afterwards catches both a listed name that is not registered and
    // a registered name that is not listed.
    EXPECT_EQ(unique.size(), expected.size()) << "a name is used twice";
    const std::vector<std::string> registered = registry.names();
    EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), unique);
}

TEST_F(Templates, EveryTemplateInstantiatesAndRunsInALevel) {
    makeStraightPath(30.0f);  // the roads and the coin line build along it
    std::vector<engine::SceneObject*> made;
    // Raised by 15 before each use, so the first object stands at 35 and the second at 50.
    float x = 20.0f;  // apart, so that none touches another
    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the pointer is needed after it.
        engine::SceneObject* object = nullptr;
        ASSERT_NO_THROW(object = &make(name, engine::Vec3(x += 15.0f, 0.0f, 0.0f)));
        EXPECT_EQ(object->name(), name);
        made.push_back(object);
    }
    ASSERT_NO_THROW(frames(90));
    for (engine::SceneObject* object : made) EXPECT_TRUE(object->activeInHierarchy()) << object->name();
    // The text after << is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(logLinesWith("Animator").size(), 0u) << logLinesWith("Animator").front();
    EXPECT_EQ(logLinesWith("AnimatorController").size(), 0u);
}

TEST_F(Templates, PlayerBallCarriesScriptColliderAndNodesOnOneObject) {
    engine::SceneObject& ball = make(ct::kPlayerBall);
    auto* script = ball.getComponent<PlayerScript>();
    ASSERT_NE(script, nullptr);
    auto* collider = ball.getComponent<engine::SphereCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger);
    // The trigger may be up to a fifth smaller than the ball but not larger, so a hit does not
    // come before the ball visibly touches something.
    EXPECT_LE(collider->radius, GameConstants::PLAYER_BALL_RADIUS);
    EXPECT_GE(collider->radius, GameConstants::PLAYER_BALL_RADIUS * 0.8f);
    EXPECT_EQ(ball.layer(), GameConstants::PLAYER_LAYER);

    // The nodes form a chain: the root moves, its child rolls, and the animator below that scales
    // the model. Keeping them apart means that rolling does not turn the move node, and that the
    // death animation does not shrink the collider on the root.
    EXPECT_EQ(script->playerBallMoveTransform, &ball.transform());
    ASSERT_NE(script->playerBallRotateTransform, nullptr);
    EXPECT_EQ(script->playerBallRotateTransform->parent(), &ball.transform());
    ASSERT_NE(script->playerBallAnimator, nullptr);
    EXPECT_EQ(script->playerBallAnimator->transform().parent(), script->playerBallRotateTransform);
    ASSERT_NE(script->pathTrailRenderer, nullptr);
    // The path trail does not roll: it hangs from the move node, down at the road.
    EXPECT_EQ(script->pathTrailRenderer->transform().parent(), &ball.transform());
    EXPECT_LT(script->pathTrailRenderer->transform().localPosition().y, -0.4f);

    engine::Animator& animator = *script->playerBallAnimator;
    EXPECT_TRUE(animator.hasParameter("playerDead"));
    // One step lets the animator settle in its first state, whose name is kept because the ball
    // has to come back to it.
    frames(1);
    const std::string alive = animator.currentStateName();
    // This parameter is a bool and not a trigger, so the ball stays dead for as long as it is set.
    // Clearing it has to bring back both the state and a scale of exactly 1, so that a revived
    // ball is not left small.
    animator.setBool(GameConstants::PLAYER_BALL_DEAD_ANIMATION_PARAMTER, true);
    frames(30);
    EXPECT_NE(animator.currentStateName(), alive);
    EXPECT_LT(animator.transform().localScale().x, 0.1f) << "the dead ball pops away";
    animator.setBool(GameConstants::PLAYER_BALL_DEAD_ANIMATION_PARAMTER, false);
    frames(2);
    EXPECT_EQ(animator.currentStateName(), alive);
    EXPECT_FLOAT_EQ(animator.transform().localScale().x, 1.0f);
}

TEST_F(Templates, CatalogueHoldsEveryBallsThreeTemplatesByTheirNames) {
    auto& factory = *make(ct::kPlayerBallFactory).getComponent<PlayerBallFactoryScript>();
    // Comparing the sizes notices a surplus entry, which the loop below would pass over because it
    // walks the known balls.
    ASSERT_EQ(factory.ballTemplates.size(), content::models::allBalls().size());
    for (const content::models::BallLook& ball : content::models::allBalls()) {
        const auto& names = ct::ballTemplateNames(ball.model);
        const auto& entry = factory.templatesFor(ball.model);
        EXPECT_EQ(entry.playerBall, static_cast<int>(ball.model));
        EXPECT_EQ(entry.ballTemplate.name, names.model);
        EXPECT_EQ(entry.trailTemplate.name, names.trail);
        EXPECT_EQ(entry.explodeTemplate.name, names.explode);
        // A matching name is not enough to create an object, so the build function of each of the
        // three templates has to be set as well.
        for (const engine::Template* t : {&entry.ballTemplate, &entry.trailTemplate, &entry.explodeTemplate})
            EXPECT_TRUE(t->build) << t->name;
    }
}

TEST_F(Templates, TheElevenBallsAndTheirEffectsDifferAtAGlance) {
    auto& factory = *make(ct::kPlayerBallFactory).getComponent<PlayerBallFactoryScript>();
    // Each ball adds one description to each set, so a set as large as the number of balls means
    // that no two are alike. Two balls with the same look would leave looks one short.
    std::set<std::string> looks, trails, explosions;
    for (const auto& names : ct::ballTemplateNames()) {
        SCOPED_TRACE(std::string(names.model));
        engine::SceneObject& ball = factory.createPlayerBallInstance(names.ball);
        EXPECT_EQ(ball.name(), names.model);
        const engine::Bounds bounds = content::models::modelBounds(ball);
        // A ball is two radii high; the tolerance of 0.25 leaves room for a model that is not an
        // exact sphere.
        EXPECT_NEAR(bounds.size().y, 2.0f * GameConstants::PLAYER_BALL_RADIUS, 0.25f) << "about the ball's size";
        looks.insert(lookOf(ball));

        engine::SceneObject& trail = factory.createPlayerBallTrailInstance(names.ball);
        engine::SceneObject& explosion = factory.createPlayerBallExplodeInstance(names.ball);
        auto* trailSystem = trail.getComponent<engine::ParticleSystem>();
        auto* explosionSystem = explosion.getComponent<engine::ParticleSystem>();
        ASSERT_NE(trailSystem, nullptr) << "the player ball takes the root's system";
        ASSERT_NE(explosionSystem, nullptr);
        // The two effects have opposite lives: the trail starts by itself and keeps running, while
        // the explosion waits for a play call and ends.
        EXPECT_TRUE(trailSystem->playOnAwake && trailSystem->looping);
        EXPECT_FALSE(explosionSystem->playOnAwake) << "explodes only when the ball dies";
        EXPECT_FALSE(explosionSystem->looping);
        trails.insert(colorsOf(trail));
        explosions.insert(colorsOf(explosion));
    }
    EXPECT_EQ(looks.size(), ct::ballTemplateNames().size());
    EXPECT_EQ(trails.size(), ct::ballTemplateNames().size());
    EXPECT_EQ(explosions.size(), ct::ballTemplateNames().size());
}

TEST_F(Templates, ExplosionThrowsPiecesOfEveryColourOnce) {
    engine::SceneObject& explosion = make(ct::ballTemplateNames(PlayerBallEnum::BeachBall).explode, engine::Vec3(0.0f, 0.5f, 0.0f));
    frames(5);
    auto& root = *explosion.getComponent<engine::ParticleSystem>();
    // Checked after five frames and not at once, so a system that started by itself would have had
    // time to show.
    EXPECT_FALSE(root.isAlive()) << "waits to be played";
    root.play();
    frames(6);
    std::vector<engine::ParticleSystem*> systems;
    explosion.getComponentsInChildren(systems);
    EXPECT_EQ(systems.size(), 4u);
    // The one play call went to the root, so particles in all four systems show that it reaches
    // the child systems too.
    for (auto* ps : systems) EXPECT_GT(ps->particleCount(), 5) << ps->sceneObject().name();
    frames(120);
    EXPECT_FALSE(root.isAlive()) << "a one-off burst";
}

TEST_F(Templates, GoalHasItsTriggerConfettiAndCrowdReadyToCelebrate) {
    engine::SceneObject& goal = make(ct::kGoal);
    auto& script = *goal.getComponent<GoalScript>();
    EXPECT_EQ(goal.layer(), GameConstants::LEVEL_COMPLETED_LAYER);
    auto* trigger = goal.getComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr) << "the completion trigger is on the goal's root";
    EXPECT_TRUE(trigger->isTrigger);
    // Wide enough that the ball cannot roll past it on the road.
    EXPECT_GE(trigger->worldShape().bounds.max.x - trigger->worldShape().bounds.min.x, 2.0f);

    const engine::ParticleSystem* confetti[] = {script.confettiBlast, script.confettiSpray1, script.confettiSpray2};
    // The set counts distinct pointers: a template that wired one system to two fields would pass
    // the checks in the loop, but gives fewer than 3 here.
    std::set<const engine::ParticleSystem*> distinct(std::begin(confetti), std::end(confetti));
    EXPECT_EQ(distinct.size(), 3u);
    for (const auto* ps : confetti) {
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->playOnAwake);
        EXPECT_TRUE(ps->sceneObject().transform().isChildOf(goal.transform()));
    }
    ASSERT_NE(script.goalAnimatorController, nullptr);
    EXPECT_TRUE(script.goalAnimatorController->hasParameter("start"));
    ASSERT_EQ(script.spectatorTemplates.size(), ct::kSpectatorTemplates.size());
    ASSERT_FALSE(script.spectatorsRows.empty());

    frames(2);  // the rows fill on the first frame
    // Compares totals, so this asks for three spectators to a row on average and would not notice
    // one thin row beside a full one.
    ASSERT_GE(script.spectatorAnimators.size(), 3 * script.spectatorsRows.size());
    for (auto* a : script.spectatorAnimators) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->currentStateName(), "Idle");
    }

    script.playGoalAnimations();
    frames(20);
    for (const auto* ps : confetti) EXPECT_GT(ps->particleCount(), 0);
    EXPECT_NE(script.goalAnimatorController->currentStateName(), "Idle");
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // that accepts any of the numbered spectator animations.
    for (auto* a : script.spectatorAnimators) EXPECT_EQ(a->currentStateName().rfind("SpectatorAnimation", 0), 0u);
    EXPECT_TRUE(logLinesWith("Animator").empty());
}

TEST_F(Templates, SpectatorsHaveTheFourStatesTheGoalPlays) {
    std::set<std::string> looks;
    for (std::string_view name : ct::kSpectatorTemplates) {
        SCOPED_TRACE(std::string(name));
        engine::SceneObject& fan = make(name);
        auto* animator = fan.getComponentInChildren<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"Idle", "SpectatorAnimation1", "SpectatorAnimation2", "SpectatorAnimation3"})
            EXPECT_TRUE(animator->hasState(state)) << state;
        looks.insert(lookOf(fan));
    }
    EXPECT_EQ(looks.size(), ct::kSpectatorTemplates.size()) << "the crowd is not all one figure";
}

TEST_F(Templates, CharactersAnswerEveryTriggerTheirComponentsFire) {
    using B = BaseCharacterEnemyScript;
    const std::string_view triggers[] = {B::RUN,
                                         B::JOG_STRAFE_LEFT,
                                         B::JOG_STRAFE_RIGHT,
                                         B::JOG_BACKWARD,
                                         B::DANCE_MACARENA,
                                         B::DANCE_SAMBA,
                                         B::DANCE_GANGMAN,
                                         B::Spectator_Cheering,
                                         B::Spectator_Cheering2,
                                         B::Spectator_Clapping,
                                         B::Spectator_Sitting_Clap,
                                         B::Spectator_Standing_Cheering,
                                         B::PLAYER_DEAD};
    for (std::string_view name : ct::kCharacterTemplates) {
        SCOPED_TRACE(std::string(name));
        engine::SceneObject& character = make(name);
        // The components take the controller and the collider from the root.
        auto* animator = character.getComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        auto* collider = character.getComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger);
        frames(1);
        std::set<std::string> states;
        // The triggers are fired one after another with no return to Idle in between, so each has
        // to be answered from whatever motion the one before it left running.
        for (std::string_view trigger : triggers) {
            EXPECT_TRUE(animator->hasParameter(trigger)) << trigger;
            animator->setTrigger(trigger);
            frames(12);
            states.insert(animator->currentStateName());
            EXPECT_NE(animator->currentStateName(), "Idle") << trigger;
        }
        // There are 13 triggers, so requiring 12 different states lets at most two of them share a
        // motion.
        EXPECT_GE(states.size(), 12u) << "each motion is a state of its own";
        // The group restart starts the current motion over.
        frames(20);
        // The motion has run for a while by now, so a restart shows as a smaller time after a
        // single step. A trigger that did nothing would let the time go on growing.
        const float before = animator->currentNormalizedTime();
        animator->setTrigger(MultipleEnemiesControllerScript::START_ANIMATION_NAME);
        frames(1);
        EXPECT_LT(animator->currentNormalizedTime(), before);
    }
    EXPECT_TRUE(logLinesWith("Animator").empty()) << logLinesWith("Animator").front();
}

TEST_F(Templates, ObstacleCollidersAreOnTheEnemyLayerAndWithinWhatTheyCover) {
    std::vector<std::string_view> obstacles(ct::kObstacleTemplates.begin(), ct::kObstacleTemplates.end());
    obstacles.insert(obstacles.end(), {ct::kBoxGlove, ct::kRotatingBarShort, ct::kRotatingBar, ct::kRotatingBarLong});
    obstacles.insert(obstacles.end(), ct::kCharacterTemplates.begin(), ct::kCharacterTemplates.end());
    for (std::string_view name : obstacles) {
        SCOPED_TRACE(std::string(name));
        engine::SceneObject* made = &make(name);
        if (!made->getComponentInChildren<BaseEnemyScript>()) {
            // A character: the component that makes it is the obstacle.
            world.destroyImmediate(*made);
            auto& dancer = world.createObject("Dancer").addComponent<CharacterDancingScript>();
            // Has to be set before the step below, in which the dancer builds its character and
            // fills characterAnimator. The object that made pointed at is already destroyed, so
            // the pointer is replaced before anything reads it again.
            dancer.characterTemplate = registry.get(name);
            frames(1);
            made = &dancer.characterAnimator->sceneObject();
        }
        engine::SceneObject& obstacle = *made;
        const engine::Bounds model = content::models::modelBounds(obstacle);
        std::vector<engine::Collider*> colliders;
        obstacle.getComponentsInChildren(colliders);
        ASSERT_FALSE(colliders.empty());
        // Starts inside out, so the first collider sets both ends. For a model from -1 to 1 with
        // colliders from -0.8 to -0.2 and from 0.3 to 0.7, left becomes -0.8 and right 0.7; that
        // span of 1.5 passes the limit of 0.55 * 2 = 1.1. Gaps between colliders count as covered.
        float left = model.max.x, right = model.min.x;
        for (const engine::Collider* c : colliders) {
            const engine::SceneObject& object = c->sceneObject();
            EXPECT_EQ(object.layer(), GameConstants::ENEMY_LAYER) << object.name();
            EXPECT_TRUE(c->isTrigger);
            EXPECT_NE(object.getComponentInParent<BaseEnemyScript>(), nullptr)
                << object.name() << ": the ball reports the obstacle it hit";
            const engine::Aabb box = c->worldShape().bounds;
            // A collider may stick out of the visible model by 0.02 at most, so the ball is not
            // stopped by something the player cannot see.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(box.min[axis], model.min[axis] - 0.02f) << object.name() << " axis " << axis;
                EXPECT_LE(box.max[axis], model.max[axis] + 0.02f) << object.name() << " axis " << axis;
            }
            left = std::min(left, box.min.x);
            right = std::max(right, box.max.x);
        }
        EXPECT_GE(right - left, 0.55f * model.size().x) << "covers most of what the player sees";
    }
}

TEST_F(Templates, RotatingBarsTurnTheirBarAndComeInThreeSizes) {
    float previous = 0.0f;
    for (std::string_view name : {ct::kRotatingBarShort, ct::kRotatingBar, ct::kRotatingBarLong}) {
        SCOPED_TRACE(std::string(name));
        engine::SceneObject& bar = make(name);
        auto& script = *bar.getComponent<RotatingBarEnemyScript>();
        ASSERT_NE(script.rotateTransform, nullptr);
        // Measured on the turning node, so parts of the obstacle that stand still do not count. As
        // previous starts at 0, the short bar has to reach more than 0.5, and the next two have to
        // be over half a unit longer than the one before.
        const float reach = content::models::modelBounds(script.rotateTransform->sceneObject()).size().x;
        EXPECT_GT(reach, previous + 0.5f);
        previous = reach;
        frames(30);
        // Pins the speed at 40 degrees in 30 frames; taking the absolute value accepts a turn in
        // either direction.
        EXPECT_NEAR(std::abs(script.rotateTransform->localEulerAngles().y), 40.0f, 1.0f);
    }
}

TEST_F(Templates, BoxGlovesPunchAndAGroupRestartsTogether) {
    engine::SceneObject& left = make(ct::kBoxGlove, engine::Vec3(-1.6f, 0.0f, 5.0f));
    engine::SceneObject& right = make(ct::kBoxGlove, engine::Vec3(1.6f, 0.0f, 5.0f));
    auto* gloveL = left.getComponent<engine::Animator>();
    auto* gloveR = right.getComponent<engine::Animator>();
    ASSERT_NE(gloveL, nullptr);
    ASSERT_NE(gloveR, nullptr);
    engine::Transform& fist = *left.transform().find("Glove");
    frames(1);
    const float rest = fist.localPosition().x;
    float reach = rest;
    // Keeps the furthest point reached instead of reading one moment, because the fist comes and
    // goes and may be back at rest when the loop ends.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        reach = std::max(reach, fist.localPosition().x);
    }
    EXPECT_GT(reach - rest, 1.0f) << "the glove punches out";

    // Out of step, then the group's restart brings them together.
    gloveR->play(gloveR->currentStateName(), 0, 0.5f);
    frames(3);
    auto& group = world.createObject("Gloves").addComponent<MultipleEnemiesControllerScript>();
    // The wait has to run out within the 40 frames below, or the comparison would see the two
    // gloves still out of step.
    group.waitTime = 0.5f;
    group.animator1 = gloveL;
    group.animator2 = gloveR;
    frames(40);
    // Normalised time keeps counting over repeated loops, so 2.3 and 0.3 are the same point of the
    // punch. Taking off the whole part leaves 0.3 for both.
    EXPECT_NEAR(gloveL->currentNormalizedTime() - std::floor(gloveL->currentNormalizedTime()),
                gloveR->currentNormalizedTime() - std::floor(gloveR->currentNormalizedTime()), 1e-4f);
}

TEST_F(Templates, BonusCoinSpinsAndIsCollectedWithItsAnimationAndBurst) {
    engine::SceneObject& coin = make(ct::kBonusCoin, engine::Vec3(0.0f, 0.5f, 4.0f));
    auto& script = *coin.getComponent<BonusLevelCoinScript>();
    ASSERT_NE(script.coinObject, nullptr);
    ASSERT_NE(script.coinAnimator, nullptr);
    ASSERT_NE(script.explodeParticleSystem, nullptr);
    EXPECT_TRUE(script.coinAnimator->hasParameter("CoinCollected"));
    EXPECT_FALSE(script.explodeParticleSystem->playOnAwake);
    ASSERT_NE(coin.getComponent<engine::Collider>(), nullptr);
    frames(30);
    EXPECT_NEAR(std::abs(script.coinObject->transform().localEulerAngles().y), 75.0f, 1.0f);

    // Made four units away and then moved onto the coin, so the contact begins at a known frame
    // with both objects already in the world.
    engine::SceneObject& ball = make(ct::kPlayerBall, engine::Vec3(0.0f, 0.5f, 0.0f));
    ball.transform().setPosition(engine::Vec3(0.0f, 0.5f, 4.0f));
    frames(1);
    // The animation has to answer in the very step of the contact, while the burst gets one more
    // frame to emit its first particles.
    EXPECT_NE(script.coinAnimator->currentStateName(), "Idle");
    frames(1);
    EXPECT_GT(script.explodeParticleSystem->particleCount(), 0);
    frames(50);
    // The object is freed once destroyed, so look for it rather than through it.
    std::vector<BonusLevelCoinScript*> left;
    world.findComponents(left, true);
    EXPECT_TRUE(left.empty()) << "gone 0.75 s after it was collected";
}

TEST_F(Templates, ObstaclesGoalAndCoinsMeetOnlyTheBall) {
    // Done before anything is made, so the overlapping objects below are under the level's layer
    // rules from their first step.
    configureTriggerLayers(engine.system<engine::TriggerSystem>());  // as a level start does
    make(ct::kPlayerBall, engine::Vec3(0.0f, 0.5f, -20.0f));  // far away
    // A coin laid out over an obstacle, two obstacles in one another, a coin in the goal.
    engine::SceneObject& coin = make(ct::kBonusCoin, engine::Vec3(0.0f, 0.5f, 0.0f));
    make(ct::kObstacleBlock, engine::Vec3(0.0f, 0.0f, 0.0f));
    make(ct::kObstacleSpikes, engine::Vec3(0.2f, 0.0f, 0.0f));
    engine::SceneObject& coinInGoal = make(ct::kBonusCoin, engine::Vec3(0.0f, 0.5f, 10.0f));
    make(ct::kGoal, engine::Vec3(0.0f, 0.0f, 10.0f));
    frames(5);
    auto& triggers = engine.system<engine::TriggerSystem>();
    // The objects overlap by position, so a count of zero comes from the layer rules and not from
    // distance. Coins that are still Idle show in addition that nothing collected them.
    EXPECT_EQ(triggers.contactCount(), 0u);
    EXPECT_FALSE(coin.isDestroyed());
    EXPECT_EQ(coin.getComponent<BonusLevelCoinScript>()->coinAnimator->currentStateName(), "Idle");
    EXPECT_EQ(coinInGoal.getComponent<BonusLevelCoinScript>()->coinAnimator->currentStateName(), "Idle");
    // Layers that met nothing at all would also give zero contacts, so this confirms that the
    // three still meet the player.
    for (int layer : {GameConstants::ENEMY_LAYER, GameConstants::LEVEL_COMPLETED_LAYER, GameConstants::BONUS_COIN_LAYER})
        EXPECT_TRUE(triggers.layersMeet(layer, GameConstants::PLAYER_LAYER)) << layer;
}

TEST_F(Templates, CoinLineLaysTheCoinTemplateAlongThePath) {
    // The path has to be there before the step in which the line lays its coins; a length of 10
    // gives the 5 coins counted below.
    makeStraightPath(10.0f);
    auto& line = *make(ct::kBonusCoinsLine).getComponent<BonusLevelCoinsManagerScript>();
    EXPECT_EQ(line.bonusLevelCoinTemplate.name, ct::kBonusCoin);
    frames(1);
    engine::SceneObject* holder = world.findObject("Bonus Level Coins");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->children().size(), 5u);
}

TEST_F(Templates, RoadsBuildTheirMeshWithTheirMaterial) {
    makeStraightPath(20.0f);
    auto& road = *make(ct::kRoad).getComponent<PathMeshCreatorScript>();
    auto& channel = *make(ct::kChannelRoad).getComponent<PathMeshCreatorScript2>();
    ASSERT_NE(road.pathMaterial, nullptr);
    ASSERT_NE(channel.pathMaterial, nullptr);
    // The template brings the materials, but the meshes are built in this step, so renderers and
    // vertex counts are read after it.
    frames(1);
    for (engine::MeshRenderer* renderer : {road.meshRenderer, channel.meshRenderer}) {
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->sharedMaterial(), nullptr);
    }
    EXPECT_EQ(road.meshRenderer->sharedMaterial(), road.pathMaterial.get());
    EXPECT_EQ(channel.meshRenderer->sharedMaterial(), channel.pathMaterial.get());
    // A single quad has 4 vertices, so a road that was built along the path has to have more than
    // that.
    EXPECT_GT(road.mesh->vertexCount(), 4u);
    EXPECT_GT(channel.mesh->vertexCount(), 20u);
}

TEST_F(Templates, CamerasSplitTheWorldAndTheUILayer) {
    engine::SceneObject& main = make(ct::kMainCamera);
    engine::SceneObject& ui = make(ct::kUICamera);
    auto* mainCamera = main.getComponent<engine::Camera>();
    auto* uiCamera = ui.getComponent<engine::Camera>();
    ASSERT_NE(mainCamera, nullptr);
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_EQ(main.getComponent<MainCameraScript>()->mainCameraTransform, &main.transform());
    EXPECT_EQ(ui.getComponent<UICameraScript>()->getUICamera(), uiCamera);
    // The two cameras mirror each other: this one draws layer 0 but not the UI layer, and the UI
    // camera does the reverse. If both drew the UI layer, the screens would be drawn twice.
    EXPECT_FALSE(mainCamera->drawsLayer(GameConstants::UI_LAYER));
    EXPECT_TRUE(mainCamera->drawsLayer(0));
    EXPECT_TRUE(uiCamera->uiCamera);
    EXPECT_TRUE(uiCamera->drawsLayer(GameConstants::UI_LAYER));
    EXPECT_FALSE(uiCamera->drawsLayer(0));
    EXPECT_GT(uiCamera->depth, mainCamera->depth) << "the screens draw over the world";
    EXPECT_EQ(ui.transform().position(), engine::Vec3(0.0f));
}
