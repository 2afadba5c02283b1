// Level files a careless designer (or an attacker) might write, loaded with the game's own
// components and templates: each is refused with an error naming the file, the object and the
// field, or it plays; none may throw once the level runs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/level_registries.h"
#include "content/preview/level_preview.h"
#include "content/templates/template_names.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "game/world/goal/goal_script.h"
#include "support/temp_folder.h"

namespace {

using content::preview::LevelPreview;

constexpr float kFrame = 1.0f / 60.0f;

// `bezierPath` is a complete JSON value, braces included, and goes in unchecked so that a case can
// pass a bad one. The object is named "Path", which the expected errors look for.
std::string pathWith(const std::string& bezierPath) {
    return R"({"name": "Path", "components": [{"type": "PathScript", "bezierPath": )" + bezierPath + "}]}";
}
const std::string kGoodPath = pathWith(R"({"anchors": [[0, 0, 0], [0, 0, 30]]})");

// A level: the path (or `path`), the road, the cameras, the game manager and `extra` objects.
std::string level(const std::string& extra, const std::string& path = kGoodPath) {
    // `extra` comes last, after the game manager, and must start with its own comma unless it is
    // empty. `path` comes first and must have none.
    return R"({"format": 1, "objects": [)" + path + R"(, {"template": "Road"},
      {"template": "MainCamera", "name": "Main Camera", "position": [0, 18, -5.5]},
      {"template": "UICamera", "name": "UI Camera"},
      {"name": "Game Manager", "components": [{"type": "GameManagerScript", "playerBallTemplate": "PlayerBall",
        "playerBallFactoryTemplate": "PlayerBallFactory", "goalTemplate": "Goal",
        "levelProgressViewTemplate": "LevelProgressView"}]})" +
           extra + "]}";
}

// Anchors one unit apart along +z: a count of 3 gives z = 0, 1 and 2. No two coincide, so a long
// list is refused for its length and not for repeated points.
std::string anchors(int count) {
    std::string text = R"({"anchors": [)";
    for (int i = 0; i < count; ++i) text += (i ? ", [0, 0, " : "[0, 0, ") + std::to_string(i) + "]";
    return text + "]}";
}

// `fields` holds the remaining members without braces. It must not be empty, since a comma already
// stands before it. The result starts with a comma too, ready to be passed to level() as `extra`.
std::string ring(const std::string& fields) {
    return R"(, {"name": "Ring", "position": [0, 0, 15], "components": [{"type": "CharacterEnemyRunCircleScript",
        "characterTemplate": "CharacterRunner", )" +
           fields + "}]}";
}

// One engine serves every row of a test's table, so whatever a refused level left in the world
// would still be there for the next row.
struct HostileLevel : ::testing::Test {
    testsupport::TempFolder folder;
    const content::LevelRegistries r;
    engine::Engine engine;

    HostileLevel() { engine::Log::setQuiet(true); }
    ~HostileLevel() override { engine::Log::setQuiet(false); }

    // Loads the level and plays two seconds of it; the error of a refused file, "" otherwise.
    std::string play(const std::string& text) {
        // Each call overwrites the same file. The unnamed stream closes at the end of this
        // statement, so the text is on disk before start() reads it.
        std::ofstream(folder.path() / "Hostile.json") << text;
        LevelPreview preview(engine, r.components, r.templates, folder.path(), "Hostile");
        try {
            preview.start();
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        // Stepped outside the try on purpose: an error thrown once the level runs is not turned
        // into a message but escapes and fails the test.
        for (int i = 0; i < 120; ++i) engine.step(kFrame);
        return "";
    }
};

TEST_F(HostileLevel, BadCountsSizesAndPathsAreRefusedNamingFileObjectAndField) {
    // A row passes only if the error holds all three fragments: object, field and problem. The
    // huge counts also probe arithmetic: 65536 runners, each with 65535 followers, make 65536 *
    // 65536 = 2^32 characters, which wraps to 0 in 32 bits. A limit checked on such a product
    // could let them in, so the row expects numberOfEnemies itself to be refused.
    const struct {
        const char* what;
        std::string text;
        const char* object;
        const char* field;
        const char* problem;
    } cases[] = {
        {"anchors at one point", level("", pathWith(R"({"anchors": [[0, 0, 0], [0, 0, 0]]})")), "Path",
         "PathScript.bezierPath", "no usable length"},
        {"an anchor far away", level("", pathWith(R"({"anchors": [[0, 0, 0], [0, 0, 1e30]]})")), "Path",
         "PathScript.bezierPath.anchors", "further than"},
        {"a handle far away",
         level("", pathWith(R"({"anchors": [[0, 0, 0], [0, 0, 9]], "handlesOut": [[0, 0, 1], [1e9, 0, 0]]})")),
         "Path", "PathScript.bezierPath.handlesOut", "further than"},
        {"200,000 anchors", level("", pathWith(anchors(200000))), "Path", "PathScript.bezierPath.anchors",
         "at most 10000"},
        {"a character template without a controller",
         level(R"(, {"name": "Ring", "components": [{"type": "CharacterEnemyRunCircleScript",
             "characterTemplate": "ObstacleCone", "radius": 3, "numberOfEnemies": 2}]})"),
         "Ring", "CharacterEnemyRunCircleScript.characterTemplate", "'ObstacleCone' has no animation controller"},
        {"a dancer without a controller",
         level(R"(, {"name": "Dancer", "components": [{"type": "CharacterDancingScript",
             "characterTemplate": "Road"}]})"),
         "Dancer", "CharacterDancingScript.characterTemplate", "no animation controller"},
        {"65536 runners of 65535 followers", level(ring(R"("radius": 3, "numberOfEnemies": 65536, "enemyDuplicates": 65535)")),
         "Ring", "CharacterEnemyRunCircleScript.numberOfEnemies", "above the maximum"},
        {"the most runners an int holds", level(ring(R"("radius": 3, "numberOfEnemies": 2147483647, "enemyDuplicates": 1)")),
         "Ring", "CharacterEnemyRunCircleScript.numberOfEnemies", "above the maximum"},
        {"too many followers", level(ring(R"("radius": 3, "numberOfEnemies": 2, "enemyDuplicates": 1000)")), "Ring",
         "CharacterEnemyRunCircleScript.enemyDuplicates", "above the maximum"},
        {"a ring wider than the world", level(ring(R"("radius": 1e30, "numberOfEnemies": 2)")), "Ring",
         "CharacterEnemyRunCircleScript.radius", "above the maximum"},
        {"1e30 strafers",
         level(R"(, {"name": "Column", "components": [{"type": "CharacterEnemySideStrafeScript",
             "characterTemplate": "CharacterRunner", "radius": 2, "numberOfEnemies": 1e30}]})"),
         "Column", "CharacterEnemySideStrafeScript.numberOfEnemies", "above the maximum"},
        {"a group waiting forever",
         level(R"(, {"name": "Group", "components": [{"type": "MultipleEnemiesControllerScript", "waitTime": 1e30}]})"),
         "Group", "MultipleEnemiesControllerScript.waitTime", "above the maximum"},
        {"an object far away", level(R"(, {"template": "ObstacleCone", "name": "Cone", "position": [0, 0, 1e30]})"),
         "Cone", "position", "above the maximum"},
        {"a giant", level(R"(, {"template": "ObstacleCone", "name": "Cone", "scale": [1e6, 1, 1]})"), "Cone", "scale",
         "above the maximum"},
        {"a goal without its confetti",
         level(R"(, {"name": "Goal", "components": [{"type": "GoalScript", "confettiBlast": null}]})"), "Goal",
         "GoalScript.confettiBlast", "null"},
        {"a template's bar taken away",
         level(R"(, {"template": "RotatingBar", "name": "Bar", "fields": {"RotatingBarEnemyScript": {"rotateTransform": null}}})"),
         "Bar", "RotatingBarEnemyScript.rotateTransform", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = play(c.text);
        // An accepted file ends the whole test here, so the rows after it are not tried; the trace
        // tells which row it was.
        ASSERT_FALSE(message.empty()) << "accepted";
        EXPECT_NE(message.find("Hostile.json"), std::string::npos) << message;
        // The closing quote is left out, so this matches any object whose name begins with
        // c.object.
        EXPECT_NE(message.find(std::string("object '") + c.object), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // Looked at after play() has returned, when its preview is gone as well. The row with the
        // null confetti puts a GoalScript in the scene file itself, so a half-built level would
        // show here.
        EXPECT_EQ(engine.world().findComponent<GoalScript>(), nullptr) << "nothing of a refused level runs";
    }
}

TEST_F(HostileLevel, FilesTooBigOrWithTooManyObjectsAreRefusedBeforeTheyAreBuilt) {
    std::string crowd;
    // The `<=` makes one object more than the limit, before the five that level() adds. At 15
    // bytes each they take about 300 KB, far below the size limit, so it is the count that gets
    // refused.
    for (std::size_t i = 0; i <= engine::kMaxSceneObjects; ++i) crowd += R"(, {"name": "P"})";
    std::string message = play(level(crowd));
    EXPECT_NE(message.find("Hostile.json: more than 20000 objects"), std::string::npos) << message;

    // The name alone is as long as a whole file may be, so the JSON around it pushes the file over
    // the limit. With a single extra object, the object count cannot be the reason.
    message = play(level(R"(, {"name": ")" + std::string(engine::kMaxSceneFileBytes, 'x') + R"("})"));
    EXPECT_NE(message.find("Hostile.json"), std::string::npos) << message;
    EXPECT_NE(message.find("more than the 8388608 a scene file may have"), std::string::npos) << message;
}

TEST_F(HostileLevel, OddButPlayableFilesPlayWithoutAnError) {
    // The near side of the limits tested above. Repeated anchors are fine while the path still has
    // length, 20 followers pass where 1000 do not, no runners at all is allowed, and a path may
    // reach out to 100000.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"two anchors of many at one point", level("", pathWith(R"({"anchors": [[0, 0, 0], [0, 0, 0], [0, 0, 30]]})"))},
        {"a closed path", level("", pathWith(R"({"closed": true, "anchors": [[0, 0, 0], [10, 0, 10], [0, 0, 30]]})"))},
        {"the most characters a ring may have",
         level(ring(R"("radius": 3, "numberOfEnemies": 100, "enemyDuplicates": 20)"))},
        {"a ring with no runners", level(ring(R"("radius": 3, "numberOfEnemies": 0)"))},
        {"a path at the edge of the world",
         level("", pathWith(R"({"anchors": [[99990, 0, 99990], [99990, 0, 100000]]})"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty string means that the level loaded and then ran its 120 frames.
        EXPECT_EQ(play(c.text), "");
    }
}

// Templates made in C++ pass through the same declarations as objects from files.
TEST(TemplateChecks, ATemplateBreakingItsComponentsDeclarationNamesTemplateObjectAndField) {
    const content::LevelRegistries r;
    // A registry of its own, which borrows only the game's components, so the broken template
    // never joins the game's.
    engine::TemplateRegistry templates(r.components);
    templates.add("BrokenGoal", [](engine::SceneObject& root) {
        auto& goal = root.addComponent<GoalScript>();
        goal.spectatorsRows.push_back(&root.transform());  // rows, but nobody to stand in them
    });
    engine::Engine engine;
    try {
        engine.world().instantiate(templates.get("BrokenGoal"));
        FAIL() << "built";
    } catch (const std::logic_error& e) {
        // A mistake in C++ is expected as std::logic_error, where a bad level file gives
        // SceneError. The root was given no name, and the message calls it by its template's name.
        // Of what is missing, the confetti is the one reported, not the spectators.
        EXPECT_STREQ(e.what(), "template 'BrokenGoal': object 'BrokenGoal', field 'GoalScript.confettiBlast': must be set");
    }
    // The engine is new and nothing else was put into its world, so any root found here would be a
    // leftover of the failed build.
    EXPECT_TRUE(engine.world().activeScene().roots().empty()) << "a refused template leaves nothing behind";
}

TEST(TemplateChecks, EveryTemplateOfTheGameBuildsWithinItsDeclarations) {
    const content::LevelRegistries r;
    engine::Engine engine;
    engine::Log::setQuiet(true);
    // Goes by the registry's own names, so a template added later is covered without a change
    // here. All of them pile up in one world.
    for (const std::string& name : r.templates.names()) {
        SCOPED_TRACE(name);
        // EXPECT rather than ASSERT, so one failing template does not hide the others, and the
        // line that turns the log back on is still reached.
        EXPECT_NO_THROW(engine.world().instantiate(r.templates.get(name)));
    }
    engine::Log::setQuiet(false);
}

} // namespace
