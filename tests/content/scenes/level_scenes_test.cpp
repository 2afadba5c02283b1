// The scene files as a set: all of them load, they are what the level recipes give, every kind
// of obstacle and character plays a part in several levels, bonus levels have their coins, and
// the courses fill up from the first level to the last.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/level_registries.h"
#include "content/templates/template_names.h"
#include "engine/content/scene_file.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "game/world/bonus/bonus_level_coins_manager_script.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_enemy_side_strafe_script.h"
#include "game/world/enemies/character_spectator_script.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"
#include "game/world/path/path_mesh_creator_script.h"
#include "game/world/path/path_mesh_creator_script2.h"
#include "game/world/path/path_script.h"
#include "support/process.h"

namespace {


// The root is fixed by a macro when the test is compiled. The scene folder and the generator
// script are both found from it, so moving either means changing this file.
std::filesystem::path sourceDir() { return ROLVEX_SOURCE_DIR; }
std::filesystem::path scenesDir() { return sourceDir() / "content" / "scenes"; }

// What one level scene holds, counted from its built objects.
struct LevelContents {
    // A level with no path keeps a pathLength of zero, and the test of counts is the one that
    // reports the missing path.
    int paths = 0, mainCameras = 0, uiCameras = 0, roads = 0, coinLines = 0;
    // A key is present only when its count is at least one, because contentsOf erases the zeros.
    // The test of kinds relies on this.
    std::map<std::string, int> kinds;  // obstacle and character kinds by name
    float pathLength = 0.0f;
    // Adds up five kinds only. Glove groups, dancers, spectators and still obstacles are left out,
    // so two RotatingBar, one Carousel and four Cone give 3.
    int movingObstacles() const {
        int n = 0;
        for (const char* kind : {"RotatingBar", "BoxGlove", "RunCircle", "SideStrafe", "Carousel"}) {
            // Looked up with find because operator[] inserts missing keys and cannot be called in
            // a const method.
            auto it = kinds.find(kind);
            if (it != kinds.end()) n += it->second;
        }
        return n;
    }
};

// Only a number leaves this function, so the result stays good after the world and the objects
// found in it are gone.
template <class T> int count(engine::World& world) {
    std::vector<T*> found;
    world.findComponents<T>(found, true);
    return static_cast<int>(found.size());
}

// Every scene gets an engine of its own, so objects of one level cannot be counted in another. The
// engine dies on return, which is why the result holds plain numbers and names and no pointers.
LevelContents contentsOf(const std::string& scene) {
    const content::LevelRegistries r;
    engine::Engine engine;
    engine::FileSceneSource files(scenesDir(), r.components, r.templates);
    engine.world().addSceneSource(files);
    engine.world().loadSceneNow(scene);
    engine::World& w = engine.world();
    LevelContents c;
    c.paths = count<PathScript>(w);
    c.mainCameras = count<MainCameraScript>(w);
    c.uiCameras = count<UICameraScript>(w);
    // Either of two scripts can make the road. Their counts are added, so a level with one of each
    // gives 2 and fails the test for a single road.
    c.roads = count<PathMeshCreatorScript>(w) + count<PathMeshCreatorScript2>(w);
    c.coinLines = count<BonusLevelCoinsManagerScript>(w);
    if (auto* path = w.findComponent<PathScript>(true)) c.pathLength = path->getPathLength();
    // A turning bar without a pole of its own carries dancers round: a carousel.
    std::vector<RotatingBarEnemyScript*> bars;
    w.findComponents(bars, true);
    // Each bar goes into exactly one of the two kinds. Three bars, one with a dancer below it,
    // give RotatingBar 2 and Carousel 1. The dancers on a carousel are counted again under Dancer.
    for (auto* bar : bars) ++c.kinds[bar->getComponentInChildren<CharacterDancingScript>(true) ? "Carousel" : "RotatingBar"];
    c.kinds["BoxGlove"] = count<BoxGloveEnemyScript>(w);
    c.kinds["GloveGroup"] = count<MultipleEnemiesControllerScript>(w);
    c.kinds["RunCircle"] = count<CharacterEnemyRunCircleScript>(w);
    c.kinds["SideStrafe"] = count<CharacterEnemySideStrafeScript>(w);
    c.kinds["Dancer"] = count<CharacterDancingScript>(w);
    c.kinds["Spectator"] = count<CharacterSpectatorScript>(w);
    // Still obstacles by template, from their object names ("Cone 2", "Spikes 1", ...).
    std::vector<DefaultEnemyScript*> still;
    w.findComponents(still, true);
    for (auto* s : still) {
        const std::string& name = s->sceneObject().name();
        // The kind is the name up to its first space: in "Cone 2" the space is at 4, which leaves
        // "Cone". Without a space, find gives npos and the whole name is the key. Renaming these
        // objects in the scenes therefore changes the kinds counted here.
        ++c.kinds[name.substr(0, name.find(' '))];
    }
    // The assignments above store zeros for kinds the level lacks, and those are removed here.
    // erase returns the next element; stepping on from the erased iterator would be undefined.
    for (auto it = c.kinds.begin(); it != c.kinds.end();) it = it->second ? std::next(it) : c.kinds.erase(it);
    return c;
}

// A local static, so the thirty scenes are loaded on the first call and shared by the later tests
// of the same process.
const std::vector<LevelContents>& allLevels() {
    static const std::vector<LevelContents> levels = [] {
        engine::Log::setQuiet(true);
        std::vector<LevelContents> out;
        // Levels are numbered from 1 but stored from 0: Level1Scene is at index 0. The tests add
        // one to the index when they name a scene.
        for (int level = 1; level <= 30; ++level) out.push_back(contentsOf("Level" + std::to_string(level) + "Scene"));
        engine::Log::setQuiet(false);
        return out;
    }();
    return levels;
}

TEST(LevelScenes, EachLevelHasOnePathRoadAndBothCameras) {
    const auto& levels = allLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Puts the scene name into each failure below, which would otherwise show only the two
        // numbers.
        SCOPED_TRACE("Level" + std::to_string(i + 1) + "Scene");
        EXPECT_EQ(levels[i].paths, 1);
        EXPECT_EQ(levels[i].roads, 1);
        EXPECT_EQ(levels[i].mainCameras, 1);
        EXPECT_EQ(levels[i].uiCameras, 1);
    }
}

TEST(LevelScenes, EveryFifthLevelIsABonusLevelWithACoinLine) {
    const auto& levels = allLevels();
    // Index 4 is Level5Scene, and 5 % 5 is 0, so one coin line is expected; index 5 is Level6Scene
    // and must have none. A stray coin line in an ordinary level fails as well.
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].coinLines, (i + 1) % 5 == 0 ? 1 : 0) << "Level" << i + 1 << "Scene";
}

TEST(LevelScenes, EveryObstacleAndCharacterKindPlaysInSeveralLevels) {
    std::map<std::string, int> levelsWith;
    // Counts levels, not objects: ten cones in one level add 1 to Cone. A zero left in kinds would
    // be counted as a level too.
    for (const auto& level : allLevels())
        for (const auto& [kind, n] : level.kinds) ++levelsWith[kind];
    // A kind found in no level reads as 0 through operator[] and fails under its own name. The
    // list is written by hand, so a new kind is not checked until it is added here.
    for (const char* kind : {"RotatingBar", "BoxGlove", "GloveGroup", "RunCircle", "SideStrafe", "Carousel", "Dancer",
                             "Spectator", "Cone", "Block", "Spikes", "Barrier"})
        EXPECT_GE(levelsWith[kind], 3) << kind;
}

TEST(LevelScenes, CoursesGrowLongerAndFullerFromTheFirstLevelToTheLast) {
    // Compared six levels at a time, so one easier level after a hard one is allowed.
    const auto& levels = allLevels();
    // Starting from zero means the first six levels must already have some length and some moving
    // obstacle between them.
    float previousLength = 0.0f, previousObstacles = 0.0f;
    for (std::size_t tier = 0; tier < 5; ++tier) {
        float length = 0.0f, obstacles = 0.0f;
        // Tier 1 takes indexes 6 to 11, which are levels 7 to 12. Five tiers of six use exactly
        // the thirty levels loaded, so the bounds must change if the number of levels does.
        for (std::size_t i = tier * 6; i < tier * 6 + 6; ++i) {
            length += levels[i].pathLength / 6.0f;
            obstacles += static_cast<float>(levels[i].movingObstacles()) / 6.0f;
        }
        // The comparison is strict, so two tiers with equal averages fail. A failure does not stop
        // the loop, and the next tier is still compared with the one just before it.
        EXPECT_GT(length, previousLength) << "levels " << tier * 6 + 1 << " to " << tier * 6 + 6;
        EXPECT_GT(obstacles, previousObstacles) << "levels " << tier * 6 + 1 << " to " << tier * 6 + 6;
        previousLength = length;
        previousObstacles = obstacles;
    }
}

TEST(LevelScenes, TheStartupSceneLoads) {
    const content::LevelRegistries r;
    engine::Engine engine;
    engine::FileSceneSource files(scenesDir(), r.components, r.templates);
    engine.world().addSceneSource(files);
    engine.world().loadSceneNow("StartupScene");
    EXPECT_NE(engine.world().findComponent<UICameraScript>(), nullptr);
    // Thirty levels and StartupScene make 31, so adding a scene means changing this number.
    EXPECT_EQ(files.sceneNames().size(), 31u);
}

// The committed files are what scripts/make_levels.py writes from the recipes.
TEST(LevelScenes, FilesMatchTheirRecipes) {
    // env looks python3 up on the PATH and exits with an error when it finds none, which turns the
    // test into a skip instead of a failure.
    auto python = testsupport::run("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0) GTEST_SKIP() << "no python3 to run the level generator";
    auto check = testsupport::run("/usr/bin/env", {"python3", (sourceDir() / "scripts" / "make_levels.py").string(), "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The generator places everything along its own copy of the path; the game rolls the ball along
// the engine's. Both must make the same curve from the anchors, or obstacles drift off the road.
TEST(LevelScenes, TheGeneratorsPathIsTheEnginesPath) {
    auto python = testsupport::run("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0) GTEST_SKIP() << "no python3 to run the level generator";
    auto points = testsupport::run(
        "/usr/bin/env", {"python3", (sourceDir() / "scripts" / "make_levels.py").string(), "--path-points"});
    // Stops here if the generator failed, since its output could not be read as points.
    ASSERT_EQ(points.exitCode, 0) << points.output;

    const content::LevelRegistries r;
    std::istringstream lines(points.output);
    std::string scene, loaded;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::FileSceneSource> files;
    const PathScript* path = nullptr;
    std::set<std::string> levels;
    float worst = 0.0f;
    std::string worstAt;
    float d = 0, x = 0, y = 0, z = 0;
    // Each record is a scene name, a distance along the path and the x, y and z the generator puts
    // there. Reading ends at the first record that does not parse.
    while (lines >> scene >> d >> x >> y >> z) {
        // A scene is loaded only when the name changes, so the points of one level share one
        // engine as long as they come together.
        if (scene != loaded) {
            // The old source goes before the old engine, the same order in which the locals of
            // contentsOf are destroyed. The path pointer belongs to the old world and must not be
            // used until it is found again below.
            files.reset();
            engine = std::make_unique<engine::Engine>();
            files = std::make_unique<engine::FileSceneSource>(scenesDir(), r.components, r.templates);
            engine->world().addSceneSource(*files);
            engine->world().loadSceneNow(scene);
            path = engine->world().findComponent<PathScript>();
            ASSERT_NE(path, nullptr) << scene;
            loaded = scene;
            levels.insert(scene);
        }
        const engine::Vec3 p = path->calculatePointOnPath(d).position;
        const float off = glm::length(p - engine::Vec3(x, y, z));
        // Only the largest gap is kept, so a failure names one place instead of every point that
        // is off.
        if (off > worst) {
            worst = off;
            worstAt = scene + " at " + std::to_string(d);
        }
    }
    // Without this check, empty output or output that breaks off early would leave worst small and
    // let the test pass.
    EXPECT_EQ(levels.size(), 30u);
    EXPECT_LT(worst, 0.02f) << "the paths part by " << worst << " in " << worstAt;
}

} // namespace
