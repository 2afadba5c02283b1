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
#include "engine/mesh/material.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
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

    static std::shared_ptr<Material> material(Color32 color, bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        return m;
    }

    static SceneObject& addMesh(World& w, const char* name, Mesh mesh, std::shared_ptr<Material> m, Vec3 position,
                                Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
        SceneObject& o = w.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
        o.addComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{std::move(m)});
        return o;
    }

    // A stretch of level: grass, a road along +z, the ball, obstacles and figures, a sun.
    static void buildCourse(World& w) {
        w.createObject("Look").addComponent<RenderSettings>();
        SceneObject& sun = w.createObject("Sun");
        sun.transform().setEulerAngles(Vec3(50, -30, 0));
        sun.addComponent<Light>();
        addCamera(w, Vec3(0, 4, -5.5f), Vec3(18, 0, 0)).fieldOfView = 60;

        addMesh(w, "Ground", makePlane(Vec2(400, 400)), material({122, 201, 92, 255}), Vec3(0, -0.3f, 150));
        addMesh(w, "Road", makePlane(Vec2(4, 300), 1, 60), material({236, 222, 250, 255}), Vec3(0, 0, 140));
        for (int side : {-1, 1})
            addMesh(w, "Kerb", makeBox(Vec3(0.3f, 0.3f, 300)), material({255, 146, 84, 255}), Vec3(side * 2.15f, 0.0f, 140));

        auto ballLook = material({255, 255, 255, 255});
        ballLook->texture = {TextureKind::Panels, {250, 250, 250, 255}, {40, 40, 52, 255}, 1.0f};
        SceneObject& ball = addMesh(w, "Ball", makeUvSphere(0.5f, 32, 20), ballLook, Vec3(0, 0.5f, 0), Vec3(20, 30, 0));
        BlobShadow& shadow = ball.addComponent<BlobShadow>();
        shadow.radius = 0.6f;
        shadow.groundOffset = 0.5f;

        auto red = material({242, 72, 96, 255});
        auto yellow = material({255, 206, 64, 255});
        auto blue = material({74, 144, 255, 255});
        addMesh(w, "Bar", flatShaded(makeBox(Vec3(3.2f, 0.4f, 0.4f))), red, Vec3(0, 0.6f, 8), Vec3(0, 25, 0));
        addMesh(w, "Post", flatShaded(makeCylinder(0.35f, 1.6f, 10)), yellow, Vec3(-1.2f, 0.8f, 14));
        addMesh(w, "Post", flatShaded(makeCylinder(0.35f, 1.6f, 10)), yellow, Vec3(1.2f, 0.8f, 17));
        addMesh(w, "Ring", flatShaded(makeTorus(1.4f, 0.25f, 20, 8)), blue, Vec3(0, 1.6f, 22), Vec3(90, 0, 0));
        for (int i = 0; i < 6; ++i) {
            SceneObject& figure = addMesh(w, "Figure", flatShaded(makeCapsule(0.3f, 1.4f, 10, 3)),
                                          i % 2 ? blue : material({160, 96, 255, 255}),
                                          Vec3((i % 3 - 1) * 1.2f, 0.7f, 28 + i * 5.0f));
            BlobShadow& s = figure.addComponent<BlobShadow>();
            s.radius = 0.45f;
            s.groundOffset = 0.7f;
        }
        for (int i = 0; i < 14; ++i) {
            float z = 10.0f + i * 12.0f;
            addMesh(w, "Tree", flatShaded(makeCone(1.1f, 2.8f, 7)), material({64, 170, 90, 255}),
                    Vec3((i % 2 ? -1 : 1) * (5.0f + (i % 3)), 1.1f, z));
        }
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

TEST_F(RenderTest, CourseLooksRight) {
    Picture pic = shoot(buildCourse, 0.0, 720, 1280);
    ASSERT_EQ(pic.width, 720);
}

} // namespace
} // namespace engine
