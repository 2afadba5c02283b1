#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {
class Engine;
class World;
} // namespace engine

namespace testsupport {

// A screenshot read back as RGB rows, the top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // y counts from the top, as in the file; a point outside takes the nearest edge pixel.
    engine::Vec3 at(int x, int y) const;
    // Mean colour of the square of half size `half` pixels round a point given with a bottom-left
    // origin (as Camera::worldToScreenPoint gives it); pixels past an edge count as the edge's.
    engine::Vec3 around(engine::Vec2 bottomUp, int half = 2) const;
    engine::Vec3 around(engine::Vec3 screenPoint, int half = 2) const {
        return around(engine::Vec2(screenPoint), half);
    }
    // Mean colour of a block given in fractions of the picture.
    engine::Vec3 mean(float x0, float y0, float x1, float y1) const;
};

// Reads a PNG; an empty picture, and a test failure, when it cannot.
Picture readPicture(const std::filesystem::path& path);

// Rendering tests: they draw a scene in a real window under the X server and check what the
// screenshot shows. Set ROLVEX_KEEP_SHOTS to a folder to keep the pictures for a look.
class ScreenshotTest : public ::testing::Test {
protected:
    // `kind` names the test's scratch folder and its kept pictures.
    explicit ScreenshotTest(std::string kind) : kind_(std::move(kind)) {}

    // Skips without a display (scripts/test starts Xvfb); makes the scratch folder.
    void SetUp() override;

    // Makes the scene `build` builds the loaded one.
    static void loadScene(engine::Engine& engine, const std::function<void(engine::World&)>& build);
    // Runs the windowed loop with the OpenGL renderer at a fixed step until `at` seconds of game
    // time, then reads the screenshot back (an empty picture, and a failure, when there is none).
    Picture runAndShoot(engine::Engine& engine, double at, int width, int height);

    std::filesystem::path dir_;

private:
    std::string kind_;
};

} // namespace testsupport
