/*
 * Checks how the ball factory turns a ball number into a model, a trail and an explosion. The
 * fixture fills the catalogue with templates whose names tell ball and role apart, so a test can
 * see from an instance's name which entry was used. Other tests damage single entries and read the
 * complaint that problemIn returns for the factory's object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math.h"
#include "engine/fx/particle_system.h"
#include "game/model/player_ball_enum.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/world_test_scene.h"

using RolvexGame::Model::PlayerBallEnum;

namespace {

// Every template builds a node with a placement of its own (and the particle system trails and
// explosions need); its name tells which it was.
engine::Template named(const std::string& name) {
    return {name, [](engine::SceneObject& root) {
                root.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
                root.transform().setLocalScale({2.0f, 2.0f, 2.0f});
                root.addComponent<engine::ParticleSystem>();
            }};
}

// Fixture with a factory whose catalogue holds eleven entries, each with all three templates.
struct BallCatalogue : ::testing::Test, WorldTestScene {
    PlayerBallFactoryScript& factory = world.createObject("PlayerBallFactory").addComponent<PlayerBallFactoryScript>();

    BallCatalogue() {
        // The order matters to the tests that reach in by index: entry 0 is the football and entry
        // 7 the tennis ball, although their numbers are 0 and 3.
        const std::pair<int, const char*> balls[] = {
            {0, "football"}, {10, "footballRed"}, {11, "footballBlue"}, {12, "footballYellow"},
            {13, "footballPurple"}, {1, "beach"}, {2, "basket"}, {3, "tennis"}, {4, "american"}, {5, "voley"},
            {6, "apple"},
        };
        for (const auto& [value, n] : balls)
            factory.ballTemplates.push_back(
                {value, named(std::string(n) + "Ball"), named(std::string(n) + "Trail"), named(std::string(n) + "Explode")});
    }
};

} // namespace

TEST_F(BallCatalogue, EachBallIdentifierGetsItsOwnModelTrailAndExplosion) {
    const struct {
        int value;
        const char* prefix;
    } cases[] = {
        {0, "football"},        {1, "beach"},         {2, "basket"},         {3, "tennis"},
        {4, "american"},        {5, "voley"},         {6, "apple"},          {10, "footballRed"},
        {11, "footballBlue"},   {12, "footballYellow"}, {13, "footballPurple"},
        // No balls of their own: the plain football's.
        {-1, "football"},       {7, "football"},      {8, "football"},       {9, "football"},
        {14, "football"},       {99, "football"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The cast also lets through numbers that have no entry, such as 99, to reach the fallback
        // to the football.
        const auto ball = static_cast<PlayerBallEnum>(c.value);
        EXPECT_EQ(factory.createPlayerBallInstance(ball).name(), std::string(c.prefix) + "Ball");
        EXPECT_EQ(factory.createPlayerBallTrailInstance(ball).name(), std::string(c.prefix) + "Trail");
        EXPECT_EQ(factory.createPlayerBallExplodeInstance(ball).name(), std::string(c.prefix) + "Explode");
    }
}

// Without a parent the template's placement is the world placement. Under a holder it stays local,
// so with the holder at x = 10 the instance's x of 1 becomes 11 in the world.
TEST_F(BallCatalogue, EveryCallMakesANewInstanceWithTheTemplatesPlacement) {
    engine::SceneObject& first = factory.createPlayerBallInstance(PlayerBallEnum::AppleBall);
    engine::SceneObject& second = factory.createPlayerBallInstance(PlayerBallEnum::AppleBall);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_EQ(first.transform().position(), glm::vec3(1, 2, 3));

    engine::SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({10.0f, 0.0f, 0.0f});
    engine::SceneObject& shown = factory.createPlayerBallInstance(PlayerBallEnum::BeachBall, &holder.transform());
    EXPECT_EQ(shown.parent(), &holder);
    EXPECT_EQ(shown.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(shown.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(shown.transform().position(), glm::vec3(11, 2, 3));
}

TEST_F(BallCatalogue, AMissingTemplateOrFootballIsNamedInTheError) {
    engine::SceneObject& object = factory.sceneObject();
    EXPECT_EQ(problemIn(object), "");
    factory.ballTemplates[7].trailTemplate = {};  // the tennis ball's
    EXPECT_EQ(problemIn(object),
              "object 'PlayerBallFactory', field 'PlayerBallFactoryScript.ballTemplates[7].trailTemplate': must name a template");
    factory.ballTemplates[7].trailTemplate = named("tennisTrail");
    // This template has a name and a build function, but the function adds nothing. The check
    // therefore has to look at what the template builds, not just at whether one is set.
    factory.ballTemplates[7].explodeTemplate = {"tennisDust", [](engine::SceneObject&) {}};
    EXPECT_NE(problemIn(object).find("'tennisDust' has no particle system"), std::string::npos) << problemIn(object);
    factory.ballTemplates[7].explodeTemplate = named("tennisExplode");
    // Erasing the first entry moves the others down by one. The beach ball is still found, because
    // the factory goes by the entry's number and not by its position.
    factory.ballTemplates.erase(factory.ballTemplates.begin());  // the football's
    EXPECT_EQ(factory.createPlayerBallTrailInstance(PlayerBallEnum::BeachBall).name(), "beachTrail");
    EXPECT_NE(problemIn(object).find("football"), std::string::npos) << problemIn(object);
}

// The added entry repeats the beach ball's number 1 at the end of the list. The earlier entry has
// to win, so a duplicate further back changes nothing.
TEST_F(BallCatalogue, TheFirstEntryOfANumberCounts) {
    factory.ballTemplates.push_back({1, named("otherBall"), named("otherTrail"), named("otherExplode")});
    EXPECT_EQ(factory.createPlayerBallInstance(PlayerBallEnum::BeachBall).name(), "beachBall");
}
