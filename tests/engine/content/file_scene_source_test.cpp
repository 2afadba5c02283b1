/*
 * Loads scenes from real files in a temporary folder through a FileSceneSource attached to an
 * engine. The tests write JSON files, ask the world or the source for them by scene name, and
 * check which names map to a file, how errors name that file and which names are refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content_fixture.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FileSceneSourceTest : public ::testing::Test {
protected:
    FileSceneSourceTest() : source(dir / "scenes", registries.components, registries.templates) {
        fs::create_directories(dir / "scenes");
        engine.world().addSceneSource(source);
    }

    // The stream is a temporary, so the file is flushed and closed before the next statement loads
    // it.
    void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Members are built in this order, and it matters: dir needs temp, and source needs dir and
    // the registries. The engine comes last, so it is destroyed before the source it refers to.
    content_test::Registries registries;
    testsupport::TempFolder temp;
    fs::path dir = temp.path();
    engine::FileSceneSource source;
    engine::Engine engine;
};

TEST_F(FileSceneSourceTest, LoadsNameDotJsonFromTheFolder) {
    write(dir / "scenes" / "Level1Scene.json", R"({"format": 1, "objects": [{"template": "Bar"}]})");
    engine.world().loadSceneNow("Level1Scene");
    EXPECT_EQ(engine.world().activeScene().name(), "Level1Scene");
    ASSERT_EQ(engine.world().activeScene().roots().size(), 1u);
    EXPECT_EQ(engine.world().activeScene().roots()[0]->name(), "Bar");
    EXPECT_EQ(source.sceneNames(), (std::vector<std::string>{"Level1Scene"}));
}

TEST_F(FileSceneSourceTest, ErrorsNameTheFilesPath) {
    fs::path file = dir / "scenes" / "Broken.json";
    write(file, R"({"format": 1, "objects": [{"name": "A", "layer": -1}]})");
    try {
        engine.world().loadSceneNow("Broken");
        FAIL();
    } catch (const engine::SceneError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": object 'A', field 'layer': layer -1 is not in 0 to 31");
    }
}

TEST_F(FileSceneSourceTest, NamesThatAreNotPlainFileNamesAreNotFound) {
    // This file really exists, so "../Outside" would load if names were joined to the folder
    // unchecked.
    write(dir / "Outside.json", R"({"format": 1, "objects": []})");
    write(dir / "scenes" / "Inside.json", R"({"format": 1, "objects": []})");
    engine::Log::setQuiet(true);
    for (std::string name : {"../Outside", "/etc/passwd", ".hidden", "", "Inside.json/..", "Inside\n", "Missing"})
        EXPECT_FALSE(engine.world().loadScene(name)) << name;
    engine::Log::setQuiet(false);
    EXPECT_TRUE(source.fileFor("../Outside").empty());
    // A plain name from the same folder still loads, which shows that the refusals come from the
    // names and not from the setup.
    EXPECT_TRUE(engine.world().loadScene("Inside"));
}

TEST_F(FileSceneSourceTest, AFolderWithTheSceneNameIsNotAScene) {
    // The path matches the pattern for a scene, but it is a directory, so prepare must return an
    // empty builder.
    fs::create_directories(dir / "scenes" / "Odd.json");
    EXPECT_FALSE(static_cast<bool>(source.prepare("Odd")));
}

} // namespace
