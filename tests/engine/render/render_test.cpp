#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/engine.h"
#include "engine/platform/loop.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // y counts from the top, as in the file.
    Vec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean colour of a block given in fractions of the picture.
    Vec3 mean(float x0, float y0, float x1, float y1) const {
        Vec3 sum(0);
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n) sum += at(x, y);
        return n ? sum / float(n) : sum;
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: rendering tests need an X server (scripts/test starts Xvfb)";
        setenv("LP_NUM_THREADS", "2", 0);
        dir_ = std::filesystem::temp_directory_path() /
               ("rolvex_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }

    // Builds the scene, runs the windowed loop until the screenshot and reads it back.
    Picture shoot(const std::function<void(World&)>& build, double at = 0.0, int width = 360, int height = 640) {
        Engine engine;
        engine.world().registerScene("RenderTest", [&](World& w, Scene&) { build(w); });
        engine.world().loadSceneNow("RenderTest");
        LoopOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.fixedStep = true;
        options.screenshotPath = (dir_ / "shot.png").string();
        options.screenshotAt = at;
        int code = runWindowed(engine, options, makeGlRenderer);
        EXPECT_EQ(code, 0);
        Picture pic;
        int channels = 0;
        unsigned char* data = stbi_load(options.screenshotPath.c_str(), &pic.width, &pic.height, &channels, 3);
        if (!data) {
            ADD_FAILURE() << "no screenshot at " << options.screenshotPath;
            return pic;
        }
        pic.rgb.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 3);
        stbi_image_free(data);
        if (const char* keep = std::getenv("ROLVEX_KEEP_SHOTS")) {
            std::filesystem::copy_file(options.screenshotPath,
                                       std::string(keep) + "/" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return pic;
    }

    static Camera& addCamera(World& w, Vec3 position, Vec3 euler) {
        SceneObject& o = w.createObject("Main Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        Camera& c = o.addComponent<Camera>();
        c.cullingMask = kAllLayers & ~layerBit(kUiLayer);
        return c;
    }

    std::filesystem::path dir_;
};

TEST_F(RenderTest, SkyIsABlueGradientBrighterTowardsTheHorizon) {
    Picture pic = shoot([](World& w) { addCamera(w, Vec3(0, 2, 0), Vec3(-20, 0, 0)); });
    ASSERT_EQ(pic.width, 360);
    ASSERT_EQ(pic.height, 640);
    Vec3 top = pic.mean(0.1f, 0.0f, 0.9f, 0.05f);
    Vec3 lower = pic.mean(0.1f, 0.6f, 0.9f, 0.65f);
    EXPECT_GT(top.b, top.r + 0.15f) << "the zenith is blue";
    EXPECT_GT(lower.r + lower.g + lower.b, top.r + top.g + top.b + 0.2f) << "the horizon is brighter";
}

} // namespace
} // namespace engine
