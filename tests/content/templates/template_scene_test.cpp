// The templates as the level files use them: by name, with designer fields over a template's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/templates/template_names.h"
#include "content/templates/template_test_world.h"
#include "engine/animation/animator.h"
#include "engine/content/component_registry.h"
#include "engine/content/scene_file.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_spectator_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/world_registry.h"

namespace {

// Adds what a level file needs beyond the templates: the registry that turns a component's type
// name into a component. It is filled in the constructor, before load() can parse anything.
struct TemplateScene : ::testing::Test, TemplateTestWorld {
    engine::ComponentRegistry components;
    TemplateScene() { registerWorldComponents(components); }

    void load(const std::string& text) {
        // Parsing gets both registries, since an object in the file may name a template, list
        // components of its own, or do both.
        auto file = engine::SceneFile::parse(text, "Level.json", components, registry);
        // The builder keeps its own copy of `file`, because the scene stays registered after this
        // local is gone.
        world.registerScene("Level", [file](engine::World& w, engine::Scene& s) { file->build(w, s); });
        world.loadSceneNow("Level");
    }
};

TEST_F(TemplateScene, ALevelFileBuildsFromTheTemplateNames) {
    // "fields" changes values on a component that the template brings, while "components" adds new
    // ones to a plain object. The gloves get names of their own so that the "/GloveL" and
    // "/GloveR" references can tell two copies of one template apart.
    load(R"({"format": 1, "objects": [
      {"template": "Lighting"},
      {"template": "MainCamera", "position": [0, 12, -5.5]},
      {"template": "UICamera"},
      {"name": "Path", "components": [{"type": "PathScript",
        "bezierPath": {"anchors": [[0, 0, 0], [0, 0, 20], [3, 0, 40]]}}]},
      {"template": "Road"},
      {"template": "GrassTile", "position": [0, 0, 10]},
      {"template": "PineTree2", "position": [4, 0, 8]},
      {"template": "RotatingBarLong", "position": [0, 0, 12],
       "fields": {"RotatingBarEnemyScript": {"reverse": true}}},
      {"template": "BoxGlove", "name": "GloveL", "position": [-1.6, 0, 16]},
      {"template": "BoxGlove", "name": "GloveR", "position": [1.6, 0, 18], "rotation": [0, 180, 0]},
      {"name": "Gloves", "components": [{"type": "MultipleEnemiesControllerScript", "waitTime": 2,
        "animator1": "/GloveL", "animator2": "/GloveR"}]},
      {"name": "Ring", "position": [0, 0, 25], "components": [{"type": "CharacterEnemyRunCircleScript",
        "characterTemplate": "CharacterRunner", "radius": 2, "numberOfEnemies": 3, "enemyDuplicates": 1}]},
      {"name": "Fan", "position": [-2.5, 0, 30], "components": [{"type": "CharacterSpectatorScript",
        "characterTemplate": "CharacterFan", "cheering2": true}]},
      {"template": "ObstacleSpikes", "position": [0, 0, 34]},
      {"template": "BonusCoinsLine"}
    ]})");
    // Fifteen steps of 1/60 s make a quarter of a second.
    frames(15);  // past the characters' cross-fade into their first motion

    auto* bar = world.findComponent<RotatingBarEnemyScript>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->reverse);
    auto* gloves = world.findComponent<MultipleEnemiesControllerScript>();
    ASSERT_NE(gloves, nullptr);
    // Both path references must have resolved to animators for the group to hold two.
    EXPECT_EQ(gloves->animators.size(), 2u);
    auto* ring = world.findComponent<CharacterEnemyRunCircleScript>();
    ASSERT_NE(ring, nullptr);
    // Three enemies, each with one duplicate, make six runners.
    EXPECT_EQ(ring->enemyAnimators.size(), 6u);
    for (engine::Animator* runner : ring->enemyAnimators) {
        // The layer matters as much as the motion: the ball meets obstacles by layer.
        EXPECT_EQ(runner->sceneObject().layer(), GameConstants::ENEMY_LAYER);
        EXPECT_EQ(runner->currentStateName(), "run");
    }
    auto* fan = world.findComponent<CharacterSpectatorScript>();
    ASSERT_NE(fan, nullptr);
    // The state comes from the flag set in the file, so this shows that a field reached the
    // component before it chose its motion.
    EXPECT_EQ(fan->characterAnimator->currentStateName(), "cheering2");
    engine::SceneObject* coins = world.findObject("Bonus Level Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_GT(coins->children().size(), 20u);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logLinesWith("Animator").empty()) << logLinesWith("Animator").front();
}

} // namespace
