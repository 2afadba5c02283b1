/*
 * Checks that scene files written as JSON become working components, and that bad ones are refused
 * with a useful message. The fixture registers the world's components and one template, wraps a
 * fragment of objects into a whole document and parses it. Good fragments go on to be built and
 * run for a frame; bad ones have to fail while being parsed, before a scene is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/content/component_registry.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_registry.h"
#include "engine/mesh/mesh_filter.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_script.h"
#include "game/world/world_registry.h"
#include "game/world/world_test_scene.h"

namespace {

struct SceneFromFile : ::testing::Test, WorldTestScene {
    engine::ComponentRegistry components;
    engine::TemplateRegistry templates;

    SceneFromFile() {
        registerWorldComponents(components);
        // The controller is captured by value in the lambda, so it lives as long as the template
        // does and is passed to the animator of each runner built.
        templates.add("Runner", [controller = recordingController({"run"})](engine::SceneObject& root) {
            root.addComponent<engine::Animator>(controller);
        });
    }
    // Takes the objects as comma-separated text without the surrounding brackets. The file name
    // given here is the one that error messages have to repeat.
    std::shared_ptr<const engine::SceneFile> parse(const std::string& objects) {
        return engine::SceneFile::parse(R"({"format": 1, "objects": [)" + objects + "]}", "Level9Scene.json", components,
                                        templates);
    }
    void load(const std::string& objects) {
        auto file = parse(objects);
        // The builder captures the shared pointer by value, which keeps the parsed file alive
        // after load returns, for as long as the scene stays registered.
        world.registerScene("Level9Scene", [file](engine::World& w, engine::Scene& s) { file->build(w, s); });
        world.loadSceneNow("Level9Scene");
    }
};

const char* kPath =
    R"({"name": "Path", "components": [{"type": "PathScript",
        "bezierPath": {"closed": false, "anchors": [[0, 0, 0], [0, 0, 20], [4, 0, 40]]}}]})";

} // namespace

TEST_F(SceneFromFile, ALevelWrittenByTheDesignerGetsItsFields) {
    load(std::string(kPath) + R"(,
        {"name": "Road", "components": [{"type": "PathMeshCreatorScript"}]},
        {"name": "Bar", "position": [0, 0, 10],
         "components": [{"type": "RotatingBarEnemyScript", "rotateTransform": "Arm", "reverse": true}],
         "children": [{"name": "Arm"}]},
        {"name": "Ring", "position": [0, 0, 20],
         "components": [{"type": "CharacterEnemyRunCircleScript", "characterTemplate": "Runner", "radius": 3,
                         "numberOfEnemies": 4, "enemyDuplicates": 1}]},
        {"name": "Main Camera", "position": [0, 7, -5],
         "components": [{"type": "MainCameraScript", "mainCameraTransform": "."}]})");
    // The components do their setup in this frame. Before it, the road has no mesh to look at.
    frame();
    auto* path = world.findComponent<PathScript>();
    ASSERT_NE(path, nullptr);
    // The straight lines between the anchors are 20 and about 20.4 long, and a curve through the
    // anchors cannot be shorter than their sum.
    EXPECT_GT(path->getPathLength(), 40.0f);
    auto* road = world.findComponent<PathMeshCreatorScript>();
    ASSERT_NE(road, nullptr);
    // The file does not name a path for the road; the creator finds the one in the scene.
    EXPECT_EQ(road->bezierPath, path);
    ASSERT_NE(road->mesh, nullptr);
    EXPECT_EQ(road->mesh->vertexCount(), 2 * path->vertexPath().vertexCount());
    auto* bar = world.findComponent<RotatingBarEnemyScript>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->reverse);
    ASSERT_NE(bar->rotateTransform, nullptr);
    EXPECT_EQ(bar->rotateTransform->sceneObject().name(), "Arm");
    auto* ring = world.findComponent<CharacterEnemyRunCircleScript>();
    ASSERT_NE(ring, nullptr);
    // Four enemies with one duplicate each: 4 * (1 + 1) = 8.
    EXPECT_EQ(ring->enemyAnimators.size(), 8u);
    auto* camera = world.findComponent<MainCameraScript>();
    ASSERT_NE(camera, nullptr);
    // The dot in mainCameraTransform stands for the object's own transform, so the camera's
    // position is that of its object.
    EXPECT_EQ(camera->getCameraPosition(), glm::vec3(0, 7, -5));
}

// Each case breaks one rule: too few anchors, a handle list that does not fit the anchors, a
// missing or null field, a number out of range, an unregistered template or a field the component
// does not take.
TEST_F(SceneFromFile, BadDesignerValuesNameTheFileTheObjectAndTheField) {
    const struct {
        const char* objects;
        const char* field;
        const char* problem;
    } cases[] = {
        {R"({"name": "Path", "components": [{"type": "PathScript", "bezierPath": {"anchors": [[0, 0, 0]]}}]})",
         "anchors", "at least 2"},
        {R"({"name": "Path", "components": [{"type": "PathScript",
             "bezierPath": {"anchors": [[0, 0, 0], [0, 0, 9]], "handlesIn": [[0, 0, 1]]}}]})",
         "bezierPath", "handlesIn"},
        {R"({"name": "Path", "components": [{"type": "PathScript"}]})", "bezierPath", ""},
        {R"({"name": "Ring", "components": [{"type": "CharacterEnemyRunCircleScript", "characterTemplate": "Runner",
             "radius": 0, "numberOfEnemies": 2}]})",
         "radius", "above 0"},
        {R"({"name": "Ring", "components": [{"type": "CharacterEnemyRunCircleScript", "characterTemplate": "Runner",
             "radius": 2, "enemyDuplicates": -1}]})",
         "enemyDuplicates", "minimum"},
        {R"({"name": "Ring", "components": [{"type": "CharacterEnemyRunCircleScript", "characterTemplate": "Walker",
             "radius": 2}]})",
         "characterTemplate", "Walker"},
        {R"({"name": "Bar", "components": [{"type": "RotatingBarEnemyScript", "reverse": true}]})", "rotateTransform",
         ""},
        {R"({"name": "Bar", "components": [{"type": "RotatingBarEnemyScript", "rotateTransform": ".", "speed": 3}]})",
         "speed", ""},
        {R"({"name": "Icon", "components": [{"type": "CharacterIconScript", "characterAnimator": null,
             "animation": "run"}]})",
         "characterAnimator", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objects);
        try {
            parse(c.objects);
            // Reached only when parse did not throw, so a bad value that gets through fails the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Level9Scene.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            // Each fragment begins with the same ten characters up to the opening quote of the
            // name, so this cuts out the name's first three letters, such as Pat for Path. A new
            // case has to keep that beginning and spacing.
            const std::string object = std::string(c.objects).substr(10, 3);
            EXPECT_NE(message.find(object), std::string::npos) << message;
        }
    }
}
