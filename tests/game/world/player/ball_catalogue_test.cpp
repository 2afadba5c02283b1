#include <gtest/gtest.h>

#include <string>

#include "engine/core/math.h"
#include "game/model/player_ball_enum.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/world_test_scene.h"

using RolvexGame::Model::PlayerBallEnum;

namespace {

// Every template builds an empty node with a placement of its own; its name tells which it was.
engine::Template named(const std::string& name) {
    return {name, [](engine::SceneObject& root) {
                root.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
                root.transform().setLocalScale({2.0f, 2.0f, 2.0f});
            }};
}

struct BallCatalogue : ::testing::Test, WorldTestScene {
    PlayerBallFactoryScript& factory = world.createObject("PlayerBallFactory").addComponent<PlayerBallFactoryScript>();

    BallCatalogue() {
        auto set = [](engine::Template& ball, engine::Template& trail, engine::Template& explode, const std::string& n) {
            ball = named(n + "Ball");
            trail = named(n + "Trail");
            explode = named(n + "Explode");
        };
        auto& f = factory;
        set(f.footballBallTemplate, f.footballTrailTemplate, f.footballExplodeTemplate, "football");
        set(f.footballRedBallTemplate, f.footballRedTrailTemplate, f.footballRedExplodeTemplate, "footballRed");
        set(f.footballBlueBallTemplate, f.footballBlueTrailTemplate, f.footballBlueExplodeTemplate, "footballBlue");
        set(f.footballYellowBallTemplate, f.footballYellowTrailTemplate, f.footballYellowExplodeTemplate,
            "footballYellow");
        set(f.footballPurpleBallTemplate, f.footballPurpleTrailTemplate, f.footballPurpleExplodeTemplate,
            "footballPurple");
        set(f.beachBallTemplate, f.beachBallTrailTemplate, f.beachBallExplodeTemplate, "beach");
        set(f.basketBallTemplate, f.basketBallTrailTemplate, f.basketBallExplodeTemplate, "basket");
        set(f.tennisBallTemplate, f.tennisBallTrailTemplate, f.tennisBallExplodeTemplate, "tennis");
        set(f.americanFootballTemplate, f.americanFootballTrailTemplate, f.americanFootballExplodeTemplate,
            "american");
        set(f.voleyBallTemplate, f.voleyBallTrailTemplate, f.voleyBallExplodeTemplate, "voley");
        set(f.appleBallTemplate, f.appleBallTrailTemplate, f.appleBallExplodeTemplate, "apple");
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
        const auto ball = static_cast<PlayerBallEnum>(c.value);
        EXPECT_EQ(factory.createPlayerBallInstance(ball).name(), std::string(c.prefix) + "Ball");
        EXPECT_EQ(factory.createPlayerBallTrailInstance(ball).name(), std::string(c.prefix) + "Trail");
        EXPECT_EQ(factory.createPlayerBallExplodeInstance(ball).name(), std::string(c.prefix) + "Explode");
    }
}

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

TEST_F(BallCatalogue, AMissingTemplateNamesItsField) {
    factory.tennisBallTrailTemplate = {};
    try {
        factory.createPlayerBallTrailInstance(PlayerBallEnum::TennisBall);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("tennisBallTrailTemplate"), std::string::npos) << e.what();
    }
}
