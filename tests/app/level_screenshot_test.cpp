// The game as a player sees it: the real binary plays a level in a window under X and writes a
// screenshot mid-roll, whose features are checked (not its exact pixels).
#include <gtest/gtest.h>

#include <fstream>

#include "support/display.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

bool isGrass(const engine::Vec3& c) { return c.g > 0.55f && c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
bool isPaleRoad(const engine::Vec3& c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }
float saturation(const engine::Vec3& c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

testsupport::Picture shootLevel(const testsupport::TempFolder& dir, const char* scene, double at,
                               const char* window = "720x1280") {
    std::ofstream(dir.path() / "hold.txt") << "0.1 down\n";
    std::string shot = (dir.path() / "shot.png").string();
    auto r = testsupport::run(ROLVEX_BINARY, {"--scene", scene, "--preview", "--seed", "7", "--data-dir",
                                              dir.path().string(), "--input", (dir.path() / "hold.txt").string(),
                                              "--screenshot", shot, "--at", std::to_string(at), "--window", window});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return testsupport::readPicture(shot);
}

} // namespace

TEST(LevelScreenshot, MidRollShowsLawnRoadBallAndItsTrail) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    testsupport::TempFolder dir;
    testsupport::Picture pic = shootLevel(dir, "Level1Scene", 1.2);
    ASSERT_EQ(pic.width, 720);
    ASSERT_EQ(pic.height, 1280);
    // The lawn on both sides of the course.
    EXPECT_TRUE(isGrass(pic.mean(0.0f, 0.4f, 0.08f, 0.6f)));
    EXPECT_TRUE(isGrass(pic.mean(0.92f, 0.4f, 1.0f, 0.6f)));
    // The camera sits straight behind the ball, so the course runs up the middle of the picture:
    // the road ahead of the ball, and behind it the road painted in the ball's trail colour.
    int paleRoad = 0, trail = 0;
    for (int y = pic.height * 2 / 5; y < pic.height * 3 / 5; y += 6)
        for (int x = pic.width / 2 - 80; x <= pic.width / 2 + 80; x += 4)
            if (isPaleRoad(pic.at(x, y))) ++paleRoad;
    for (int y = pic.height * 3 / 4; y < pic.height; y += 6)
        for (int x = pic.width / 2 - 80; x <= pic.width / 2 + 80; x += 4)
            if (engine::Vec3 c = pic.at(x, y); saturation(c) > 0.45f && !isGrass(c)) ++trail;
    EXPECT_GT(paleRoad, 20) << "no road ahead of the ball";
    EXPECT_GT(trail, 10) << "no trail colour behind the ball";
}

// Wide windows see far to the sides of the course, and the top corners look farthest: the lawn
// (or, far off, its fog) reaches every edge there, never the sky's pale bottom.
TEST(LevelScreenshot, WideWindowsSeeLawnToEveryEdge) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    for (const char* window : {"1280x720", "1000x700", "1400x500"}) {
        SCOPED_TRACE(window);
        testsupport::TempFolder dir;
        testsupport::Picture pic = shootLevel(dir, "Level2Scene", 1.0, window);
        ASSERT_GT(pic.width, pic.height);
        EXPECT_TRUE(isGrass(pic.mean(0.0f, 0.0f, 0.06f, 0.08f))) << "top left";
        EXPECT_TRUE(isGrass(pic.mean(0.94f, 0.0f, 1.0f, 0.08f))) << "top right";
        EXPECT_TRUE(isGrass(pic.mean(0.0f, 0.9f, 0.06f, 1.0f))) << "bottom left";
    }
}
