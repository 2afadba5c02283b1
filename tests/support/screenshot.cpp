/*
 * Renders a scene through the windowed loop, reads the saved PNG back as RGB bytes and averages
 * pixels for tests to check. SetUp must run first, since runAndShoot writes into the folder it
 * makes. Failures to load become test failures plus an empty picture, not exceptions.
 */
#include "support/screenshot.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/engine.h"
#include "engine/platform/loop.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/world.h"
#include "support/display.h"

namespace testsupport {

using engine::Vec2;
using engine::Vec3;

namespace {

std::string currentTestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

} // namespace

Vec3 Picture::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Rows are packed without padding, three bytes per pixel: in a picture 10 wide, (2, 1) starts
    // at byte 36.
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
}

Vec3 Picture::around(Vec2 bottomUp, int half) const {
    // Flips y to count from the top: at height 100, a y of 0 becomes row 99.
    const int cx = int(bottomUp.x), cy = height - 1 - int(bottomUp.y);
    Vec3 sum(0);
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x, ++n) sum += at(x, y);
    return sum / float(n);
}

Vec3 Picture::mean(float x0, float y0, float x1, float y1) const {
    Vec3 sum(0);
    int n = 0;
    // Ends are exclusive, so blocks sharing a border share no pixels: 0 to 0.5 of a width of 10
    // covers columns 0 to 4.
    for (int y = int(y0 * height); y < int(y1 * height); ++y)
        for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n) sum += at(x, y);
    // A block too small to cover a pixel gives black instead of dividing by zero.
    return n ? sum / float(n) : sum;
}

void ScreenshotTest::SetUp() {
    if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY: rendering tests need an X server (scripts/test starts Xvfb)";
    // The final 0 keeps a value already set in the environment.
    setenv("LP_NUM_THREADS", "2", 0);
    dir_ = std::filesystem::temp_directory_path() / ("rolvex_" + kind_ + "_" + currentTestName());
    std::filesystem::create_directories(dir_);
}

void ScreenshotTest::loadScene(engine::Engine& engine, const std::function<void(engine::World&)>& build) {
    // `build` is held by reference, so the scene has to be loaded before this call returns.
    engine.world().registerScene("Screenshot", [&](engine::World& w, engine::Scene&) { build(w); });
    engine.world().loadSceneNow("Screenshot");
}

Picture readPicture(const std::filesystem::path& path) {
    Picture pic;
    int channels = 0;
    // The 3 forces RGB whatever the file holds, which the indexing in at() relies on; `channels`
    // goes unused.
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << "no picture at " << path;
        return pic;
    }
    pic.rgb.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 3);
    stbi_image_free(data);
    return pic;
}

Picture ScreenshotTest::runAndShoot(engine::Engine& engine, double at, int width, int height) {
    engine::LoopOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.fixedStep = true;
    options.screenshotPath = (dir_ / "shot.png").string();
    options.screenshotAt = at;
    EXPECT_EQ(engine::runWindowed(engine, options, engine::makeGlRenderer), 0);
    Picture pic = readPicture(options.screenshotPath);
    // readPicture has already recorded the failure, and copying a missing file would throw.
    if (pic.rgb.empty()) return pic;
    if (const char* keep = std::getenv("ROLVEX_KEEP_SHOTS")) {
        std::filesystem::copy_file(options.screenshotPath,
                                   std::filesystem::path(keep) / (kind_ + "_" + currentTestName() + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return pic;
}

} // namespace testsupport
