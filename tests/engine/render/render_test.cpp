/*
 * Renders small scenes through the windowed loop and judges the resulting pictures by colour, from
 * sky, fog and lighting to particles, trails and UI. In the usual path a test hands shoot a
 * function that fills the world and, where it needs one, a probe that runs after loading but
 * before the loop, in which cameras turn known world points into screen points. The loop then runs
 * to the screenshot time and the test samples the returned picture at those points. The size given
 * to worldToScreenPoint has to equal the window size given to shoot, or the samples land
 * elsewhere. The last two tests drive runWindowed themselves and judge the run through its result
 * and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/log/log.h"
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
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/screenshot.h"

namespace engine {
namespace {

// Matches a substring, so whatever else stands on a log line does not matter. Callers clear the
// recent lines before their run; a line left by an earlier run in the same process would otherwise
// count as a match.
bool logMentions(const std::string& text) {
    const std::vector<std::string>& lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

using testsupport::Picture;

// Shared scene helpers for the picture tests. The static helpers keep no state: what they make
// belongs to the world they are given or is returned to the caller, so a test can adjust a camera,
// material or object after the helper has set its defaults.
class RenderTest : public testsupport::ScreenshotTest {
protected:
    RenderTest() : ScreenshotTest("render") {}

    // Builds the scene, runs the windowed loop until the screenshot and reads it back.
    Picture shoot(const std::function<void(World&)>& build, double at = 0.0, int width = 360, int height = 640,
                  const std::function<void(Engine&)>& probe = nullptr) {
        // Each shot gets an engine of its own that ends with this call, so nothing in one test's
        // world reaches the next, and a test that shoots twice, such as the fog one, starts afresh
        // each time.
        Engine engine;
        loadScene(engine, build);
        // The probe needs the scene's cameras, so it comes after loading. It comes before the
        // first frame, so it sees starting poses: a test with moving objects has to work out by
        // hand where they will be at the screenshot time.
        if (probe) probe(engine);
        return runAndShoot(engine, at, width, height);
    }

    // A camera and nothing else, for runs that test the window and the renderer's start.
    static LoopOptions smallWindowOnAnEmptyScene(Engine& engine) {
        // Scenes are loaded by name, so the scene has to be registered before loadSceneNow asks
        // for it.
        engine.world().registerScene("Empty", [](World& w, Scene&) { addCamera(w, Vec3(0), Vec3(0)); });
        engine.world().loadSceneNow("Empty");
        LoopOptions options;
        options.windowWidth = 64;
        options.windowHeight = 64;
        // A replaying run leaves the focus alone: another test's window on this X server would
        // otherwise hold it in the background.
        options.fixedStep = true;
        // The options come back without a frame count or a screenshot path; each caller sets the
        // one its test is about.
        return options;
    }

    // The camera leaves out the UI layer unless the caller replaces the mask. The reference is
    // returned for such changes: the course narrows the field of view to 60, and the depth clear
    // test gives each of its cameras a mask and a depth.
    static Camera& addCamera(World& w, Vec3 position, Vec3 euler) {
        SceneObject& o = w.createObject("Main Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        Camera& c = o.addComponent<Camera>();
        c.cullingMask = kAllLayers & ~layerBit(kUiLayer);
        return c;
    }

    // Pass lit as false where a test expects a colour to come through as given: 242 of 255 in an
    // unlit material is expected as about 0.949 in the picture. The pointer may be handed to
    // several meshes, which then share one material.
    static std::shared_ptr<Material> material(Color32 color, bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        return m;
    }

    // Takes the mesh by value and wraps it in a new shared Mesh, so two calls never share one,
    // even for equal shapes. A test about copies of a single mesh has to add its components by
    // hand.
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

    // Rolls forward to the origin over the first half second, leaving its trail.
    struct Roll : Component {
        // The clamp at 0.5 stops the ball for good once it arrives. At time 0 it stands at z = (0
        // - 0.5) * 8 = -4; at 0.5 it stands at z = 0 and x = sin(3) * 0.4, about 0.06, close
        // enough to the origin for samples taken around it there.
        void update() override {
            float t = std::min(static_cast<float>(engine().time().time()), 0.5f);
            transform().setPosition(Vec3(std::sin(t * 6.0f) * 0.4f, 0.5f, (t - 0.5f) * 8.0f));
        }
    };

    // A stretch of level: grass, a road along +z, the ball, obstacles and figures, a sun.
    static void buildCourse(World& w) {
        // Added with its values untouched, so the course shows the default look.
        w.createObject("Look").addComponent<RenderSettings>();
        SceneObject& sun = w.createObject("Sun");
        sun.transform().setEulerAngles(Vec3(50, -30, 0));
        sun.addComponent<Light>();
        // A positive pitch looks down: from 4 units up and 5.5 behind the origin, 18 degrees takes
        // in the ball, the road ahead and some sky above.
        addCamera(w, Vec3(0, 4, -5.5f), Vec3(18, 0, 0)).fieldOfView = 60;

        // The plane lies 0.3 below the road and spans z from -50 to 350, further than the road at
        // both ends, so the road never runs out over empty sky.
        addMesh(w, "Ground", makePlane(Vec2(400, 400)), material({122, 201, 92, 255}), Vec3(0, -0.3f, 150));
        // Spans x from -2 to 2 and z from -10 to 290. The kerbs are 0.3 wide and centred at 2.15,
        // so their inner faces meet the road's edges at exactly 2.0.
        addMesh(w, "Road", makePlane(Vec2(4, 300), 1, 60), material({236, 222, 250, 255}), Vec3(0, 0, 140));
        for (int side : {-1, 1})
            addMesh(w, "Kerb", makeBox(Vec3(0.3f, 0.3f, 300)), material({255, 146, 84, 255}), Vec3(side * 2.15f, 0.0f, 140));

        auto ballLook = material({255, 255, 255, 255});
        // The material's own colour stays white so that the two panel colours set here decide what
        // is seen. The course test relies on their distance: it looks for both a dark and a light
        // spot on the ball.
        ballLook->texture = {TextureKind::Panels, {250, 250, 250, 255}, {40, 40, 52, 255}, 1.0f};
        SceneObject& ball = addMesh(w, "Ball", makeUvSphere(0.5f, 32, 20), ballLook, Vec3(0, 0.5f, 0), Vec3(20, 30, 0));
        BlobShadow& shadow = ball.addComponent<BlobShadow>();
        shadow.radius = 0.6f;
        // Equal to the ball's height above the road at y = 0, which puts the shadow on the road's
        // surface. The figures follow the same rule with 0.7.
        shadow.groundOffset = 0.5f;

        // The ball has rolled here from further back: a trail behind it.
        SceneObject& streak = w.createObject("Streak", &ball.transform());
        // The streak is a child of the ball and moves with it. The ball is pitched by 20 degrees,
        // which tilts this offset, so the trail runs at 0.5 - 0.45 * cos(20), about 0.08 above the
        // road and not hidden in it.
        streak.transform().setLocalPosition(Vec3(0, -0.45f, 0));
        TrailRenderer& trail = streak.addComponent<TrailRenderer>();
        // Longer than the half second of rolling, so at the 0.5 s shot the trail has not yet lost
        // its oldest part and reaches back along the way the ball came.
        trail.time = 1.0f;
        trail.startWidth = 0.7f;
        trail.endWidth = 0.0f;
        trail.startColor = Vec4(1.0f, 0.55f, 0.3f, 0.75f);
        trail.endColor = Vec4(1.0f, 0.9f, 0.4f, 0.0f);
        // Added last, once the trail is set up. Its first update moves the ball from the origin,
        // where it was placed, back to the start of its run.
        ball.addComponent<Roll>();

        SceneObject& confetti = w.createObject("Confetti");
        confetti.transform().setPosition(Vec3(0, 1.0f, 9));
        // A pitch of -90 turns the object's forward axis straight up.
        confetti.transform().setEulerAngles(Vec3(-90, 0, 0));
        ParticleSystem& ps = confetti.addComponent<ParticleSystem>();
        ps.looping = false;
        // With no steady rate and no looping, the single burst of 80 at time 0 is the whole
        // supply, and its lifetime of 3 seconds keeps it in the air at the 0.5 s shot.
        ps.emission.rateOverTime = 0;
        ps.emission.setBurst(0, ParticleBurst{0.0f, 80});
        ps.startSpeed = RandomRange(3.0f, 6.0f);
        ps.startLifetime = 3.0f;
        ps.startSize = RandomRange(0.12f, 0.22f);
        ps.startRotation = RandomRange(0.0f, 360.0f);
        ps.startColor = ColorRange({255, 80, 120, 255}, {80, 200, 255, 255});
        ps.gravityModifier = 0.4f;
        ps.shape.angle = 35.0f;
        ps.look.material = "confetti";

        auto red = material({242, 72, 96, 255});
        auto yellow = material({255, 206, 64, 255});
        auto blue = material({74, 144, 255, 255});
        // Turned by 25 degrees about its middle, so the centre at (0, 0.6, 8), which the course
        // test samples, stays covered by the bar whatever the turn.
        addMesh(w, "Bar", flatShaded(makeBox(Vec3(3.2f, 0.4f, 0.4f))), red, Vec3(0, 0.6f, 8), Vec3(0, 25, 0));
        addMesh(w, "Post", flatShaded(makeCylinder(0.35f, 1.6f, 10)), yellow, Vec3(-1.2f, 0.8f, 14));
        addMesh(w, "Post", flatShaded(makeCylinder(0.35f, 1.6f, 10)), yellow, Vec3(1.2f, 0.8f, 17));
        addMesh(w, "Ring", flatShaded(makeTorus(1.4f, 0.25f, 20, 8)), blue, Vec3(0, 1.6f, 22), Vec3(90, 0, 0));
        for (int i = 0; i < 6; ++i) {
            // The index picks lane and look: i % 3 - 1 gives x of -1.2, 0 and 1.2 in turn, and z
            // grows by 5 from 28 to 53. For i = 4 that is x = 0, z = 48. Odd figures share the
            // blue material, while each even one gets a new material of the same colour.
            SceneObject& figure = addMesh(w, "Figure", flatShaded(makeCapsule(0.3f, 1.4f, 10, 3)),
                                          i % 2 ? blue : material({160, 96, 255, 255}),
                                          Vec3((i % 3 - 1) * 1.2f, 0.7f, 28 + i * 5.0f));
            BlobShadow& s = figure.addComponent<BlobShadow>();
            s.radius = 0.45f;
            s.groundOffset = 0.7f;
        }
        // Trees alternate sides, 5 to 7 units from the middle and so clear of the kerbs: i = 0
        // stands at x = 5, i = 1 at -6, i = 2 at 7. The last one is at z = 10 + 13 * 12 = 166.
        for (int i = 0; i < 14; ++i) {
            float z = 10.0f + i * 12.0f;
            addMesh(w, "Tree", flatShaded(makeCone(1.1f, 2.8f, 7)), material({64, 170, 90, 255}),
                    Vec3((i % 2 ? -1 : 1) * (5.0f + (i % 3)), 1.1f, z));
        }
    }
};

TEST_F(RenderTest, SkyIsABlueGradientBrighterTowardsTheHorizon) {
    // A negative pitch looks up, which brings the horizon below the middle of the picture and
    // leaves a tall stretch of sky above it.
    Picture pic = shoot([](World& w) { addCamera(w, Vec3(0, 2, 0), Vec3(-20, 0, 0)); });
    ASSERT_EQ(pic.width, 360);
    ASSERT_EQ(pic.height, 640);
    // The bands given to mean are fractions of the picture counted from its top: this one is the
    // top twentieth, the next starts at 0.6, below the middle and nearer the horizon.
    Vec3 top = pic.mean(0.1f, 0.0f, 0.9f, 0.05f);
    Vec3 lower = pic.mean(0.1f, 0.6f, 0.9f, 0.65f);
    EXPECT_GT(top.b, top.r + 0.15f) << "the zenith is blue";
    EXPECT_GT(lower.r + lower.g + lower.b, top.r + top.g + top.b + 0.2f) << "the horizon is brighter";
}

// The weights add up to 1, so white gives 1 and black 0, and limits such as 0.3 and 0.8 read as
// fractions of full brightness.
float luminance(Vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The whole look at the game's own size: also the picture to judge by eye (ROLVEX_KEEP_SHOTS).
TEST_F(RenderTest, CourseShowsRoadBallObstaclesAndSky) {
    Vec3 ball, road, grass, bar, sky;
    // The shot waits until 0.5 s because only then has the ball rolled to the origin, where the
    // probe has already looked for it.
    Picture pic = shoot(buildCourse, 0.5, 720, 1280, [&](Engine& e) {
        Camera* c = e.world().findComponent<Camera>();
        Vec2 size(720, 1280);
        ball = c->worldToScreenPoint(Vec3(0, 0.5f, 0), size);
        road = c->worldToScreenPoint(Vec3(0.8f, 0, 3), size);
        grass = c->worldToScreenPoint(Vec3(4.5f, -0.3f, 20), size);
        bar = c->worldToScreenPoint(Vec3(0, 0.6f, 8), size);
        // Screen points count y from the bottom, so 1260 of 1280 is 20 pixels below the top edge.
        sky = Vec3(360, 1260, 0);
    });
    ASSERT_EQ(pic.width, 720);
    ASSERT_EQ(pic.height, 1280);
    Vec3 r = pic.around(road), g = pic.around(grass), b = pic.around(bar), s = pic.around(sky);
    // The weakest channel has to pass, which rules out a strongly coloured surface that is bright
    // in one channel only.
    EXPECT_GT(std::min({r.r, r.g, r.b}), 0.75f) << "the road is pale";
    EXPECT_GT(r.b, r.g) << "with a lilac tint";
    EXPECT_GT(g.g, g.r + 0.2f) << "grass is green";
    EXPECT_GT(b.r, b.g + 0.3f) << "the bar is red";
    EXPECT_GT(s.b, s.r + 0.1f) << "sky above";
    // The football shows both its light and its dark panels.
    float darkest = 1, lightest = 0;
    // An 11 by 11 grid of small patches, 5 pixels apart, about the ball's centre. Averaging the
    // whole area would blend dark and light panels into one grey; the extremes of many small
    // samples keep them apart.
    for (int dy = -25; dy <= 25; dy += 5)
        for (int dx = -25; dx <= 25; dx += 5) {
            float l = luminance(pic.around(ball + Vec3(dx, dy, 0), 1));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    EXPECT_LT(darkest, 0.3f);
    EXPECT_GT(lightest, 0.8f);
}

// A dark box near and far, against the sky: fog pulls the far one towards the fog colour, and
// does nothing when the world turns it off.
TEST_F(RenderTest, FogReducesContrastWithDistance) {
    // Both runs use the same scene, so the second is the control: without fog the two boxes must
    // differ from the fog colour equally, which shows that the drop in the first run comes from
    // the fog and not from size or place.
    for (bool fog : {true, false}) {
        SCOPED_TRACE(fog ? "fog on" : "fog off");
        Vec3 nearAt, farAt;
        RenderSettings::Values look;
        // Everything but the switch keeps its default, and the fog colour is later read from this
        // same struct, so the comparison follows the defaults if they change.
        look.fog = fog;
        Picture pic = shoot(
            [&](World& w) {
                w.createObject("Look").addComponent<RenderSettings>().values = look;
                addCamera(w, Vec3(0, 1, 0), Vec3(0, 0, 0));
                // One unlit material for both boxes: light plays no part, so distance is the only
                // thing that can set their colours apart.
                auto dark = material({30, 30, 50, 255}, false);
                addMesh(w, "Near", makeBox(Vec3(1)), dark, Vec3(-1.5f, 1, 10));
                addMesh(w, "Far", makeBox(Vec3(8)), dark, Vec3(10, 1, 80));
            },
            0.0, 360, 640, [&](Engine& e) {
                Camera* c = e.world().findComponent<Camera>();
                // The points lie on the faces turned to the camera: a box of 1 at z = 10 starts at
                // 9.5, and the box of 8 at z = 80 starts at 76.
                nearAt = c->worldToScreenPoint(Vec3(-1.5f, 1, 9.5f), Vec2(360, 640));
                farAt = c->worldToScreenPoint(Vec3(10, 1, 76), Vec2(360, 640));
            });
        Vec3 fogColor = look.fogColor.toVec4();
        // Contrast is the distance between two colours in RGB, so a smaller value means the box
        // has moved closer to the fog colour.
        float nearContrast = glm::length(pic.around(nearAt) - fogColor);
        float farContrast = glm::length(pic.around(farAt) - fogColor);
        EXPECT_GT(nearContrast, 0.9f);
        if (fog) EXPECT_LT(farContrast, nearContrast * 0.6f);
        else EXPECT_NEAR(farContrast, nearContrast, 0.05f);
    }
}

// The main camera leaves out the UI layer; the UI camera, drawn after it, shows only that layer
// over the main camera's picture without wiping it.
TEST_F(RenderTest, CamerasDrawTheirLayersInDepthOrder) {
    Vec3 uiBox, hiddenFromUi, hiddenFromMain;
    Picture pic = shoot(
        [&](World& w) {
            // Created before the main camera on purpose for the check: only its depth of 1 puts it
            // second, so drawing in creation order would fail the test.
            SceneObject& uiCam = w.createObject("UI Camera");
            Camera& ui = uiCam.addComponent<Camera>();
            ui.uiCamera = true;
            ui.depth = 1;
            ui.clear = CameraClear::DepthOnly;
            ui.cullingMask = layerBit(kUiLayer);
            // Looks at the sky, away from everything in front of the UI camera.
            addCamera(w, Vec3(0, 50, -200), Vec3(-30, 0, 0));
            addMesh(w, "UI box", makeBox(Vec3(6)), material({40, 220, 60, 255}, false), Vec3(10, 0, 92))
                .setLayer(kUiLayer);
            addMesh(w, "World box", makeBox(Vec3(6)), material({230, 30, 30, 255}, false), Vec3(-10, 0, 92));
            // A point 20 units along the main camera's line of sight, at about (0, 60, -182.7). It
            // falls in the middle of the main view but behind the UI camera, which looks along +z
            // from the origin, so the box placed there may show in neither picture.
            Vec3 inMainView = Vec3(0, 50, -200) + quatFromEuler(Vec3(-30, 0, 0)) * Vec3(0, 0, 20);
            addMesh(w, "UI box seen by main", makeBox(Vec3(3)), material({230, 30, 30, 255}, false), inMainView)
                .setLayer(kUiLayer);
        },
        0.0, 360, 640, [&](Engine& e) {
            std::vector<Camera*> cams;
            e.world().findComponents(cams);
            // The order in which cameras are found is not relied on; the uiCamera flag tells them
            // apart. This needs exactly two cameras in the scene.
            Camera* ui = cams[0]->uiCamera ? cams[0] : cams[1];
            Camera* main = cams[0]->uiCamera ? cams[1] : cams[0];
            uiBox = ui->worldToScreenPoint(Vec3(10, 0, 89), Vec2(360, 640));
            hiddenFromUi = ui->worldToScreenPoint(Vec3(-10, 0, 89), Vec2(360, 640));
            hiddenFromMain = main->worldToScreenPoint(
                Vec3(0, 50, -200) + quatFromEuler(Vec3(-30, 0, 0)) * Vec3(0, 0, 20), Vec2(360, 640));
        });
    Vec3 g = pic.around(uiBox), a = pic.around(hiddenFromUi), b = pic.around(hiddenFromMain);
    EXPECT_GT(g.g, g.r + 0.4f) << "the UI layer's box";
    EXPECT_GT(a.b, a.r) << "sky, not the world box the UI camera leaves out";
    EXPECT_GT(b.b, b.r) << "sky, not the UI-layer box the main camera leaves out";
}

// A camera that clears depth but draws nothing that tests it still leaves the depth cleared for
// a later camera that draws over what is there: its box behind the first camera's wall shows.
TEST_F(RenderTest, ADepthClearHoldsForALaterCameraThatDrawsOverTheFrame) {
    // Being constexpr lets the lambda below use them without capturing them. No object is put on
    // the first layer, so the camera that sees only that layer has nothing to draw.
    constexpr int kEmptyLayer = 20, kOverLayer = 21;
    Picture pic = shoot([](World& w) {
        addCamera(w, Vec3(0, 0, 0), Vec3(0)).cullingMask = layerBit(0);
        // The wall's near face is at z = 2.5 and the later box's at z = 7, both straight ahead of
        // cameras in the same place. With the wall's depth still in the buffer the box would fail
        // the depth test and the centre would stay blue.
        addMesh(w, "Wall", makeBox(Vec3(40, 40, 1)), material({40, 60, 230, 255}, false), Vec3(0, 0, 3));
        Camera& empty = addCamera(w, Vec3(0, 0, 0), Vec3(0));
        empty.depth = 1;
        empty.clear = CameraClear::DepthOnly;
        empty.cullingMask = layerBit(kEmptyLayer);
        Camera& over = addCamera(w, Vec3(0, 0, 0), Vec3(0));
        over.depth = 2;
        // This camera clears nothing itself and so depends wholly on the depth clear of the camera
        // before it.
        over.clear = CameraClear::Nothing;
        over.cullingMask = layerBit(kOverLayer);
        addMesh(w, "Behind the wall", makeBox(Vec3(2)), material({230, 40, 40, 255}, false), Vec3(0, 0, 8))
            .setLayer(kOverLayer);
    });
    Vec3 centre = pic.mean(0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_GT(centre.r, centre.b + 0.4f) << "the later camera's box, drawn over the wall";
}

// See-through things draw after the opaque ones and blend with them.
TEST_F(RenderTest, TransparentSurfacesBlendOverOpaqueOnes) {
    Vec3 behind, clear;
    Picture pic = shoot(
        [&](World& w) {
            addCamera(w, Vec3(0, 1, 0), Vec3(0, 0, 0));
            // An alpha of 128 is about one half, so over the red box red and blue should both end
            // up near 0.55. If the box were drawn over the glass instead, blue would stay near
            // 0.08, well under the 0.35 asked for below.
            auto glass = material({40, 80, 255, 128}, false);
            glass->transparent = true;
            // The glass comes first in the hierarchy and is nearer: order must come from depth.
            addMesh(w, "Glass", makeQuad(Vec2(6, 6)), glass, Vec3(0, 1, 6));
            addMesh(w, "Red", makeBox(Vec3(1.5f)), material({255, 20, 20, 255}, false), Vec3(-1, 1, 10));
        },
        0.0, 360, 640, [&](Engine& e) {
            Camera* c = e.world().findComponent<Camera>();
            // The line of sight to this point crosses the glass at x of about -0.67 and then meets
            // the box. The next point lies on the glass too, but its line passes the box on the
            // right, at x of about 2.8, and ends in the sky.
            behind = c->worldToScreenPoint(Vec3(-1, 1, 9), Vec2(360, 640));
            clear = c->worldToScreenPoint(Vec3(1.8f, 1, 6), Vec2(360, 640));
        });
    Vec3 mixed = pic.around(behind), overSky = pic.around(clear);
    EXPECT_GT(mixed.r, 0.35f) << "the red box shows through";
    EXPECT_GT(mixed.b, 0.35f) << "tinted by the glass";
    EXPECT_GT(overSky.b, overSky.r + 0.2f);
}

// Lighting and vertex colours are chosen per draw: alternating materials in one frame must each
// show their own, whatever the one drawn before chose.
TEST_F(RenderTest, EachMaterialKeepsItsLightingAndVertexColours) {
    struct Case {
        const char* name;
        bool lit, vertexColors;
        float x;
    };
    // Neighbours differ in one switch at a time: lighting goes off, vertex colours come on,
    // lighting comes back. The samples below are read by position in this list, so a new order
    // here needs the same change there.
    const Case cases[] = {{"lit", true, false, -3}, {"unlit", false, false, -1}, {"unlit coloured", false, true, 1},
                          {"lit coloured", true, true, 3}};
    Vec3 at[4];
    Picture pic = shoot(
        [&](World& w) {
            SceneObject& sun = w.createObject("Sun");
            sun.transform().setEulerAngles(Vec3(50, -30, 0));
            sun.addComponent<Light>();
            addCamera(w, Vec3(0, 1, 0), Vec3(0, 0, 0));
            for (const Case& c : cases) {
                Mesh quad = makeQuad(Vec2(1.6f, 1.6f));
                // All four quads carry blue vertex colours, including the two that must ignore
                // them, so a quad that wrongly used them would turn blue instead of pink.
                quad.setColors(std::vector<Color32>(quad.vertexCount(), Color32{40, 80, 255, 255}));
                auto m = material({242, 72, 96, 255}, c.lit);
                m->useVertexColors = c.vertexColors;
                // White leaves the vertex colour as it is, which lets the unlit case expect
                // exactly 40 of 255 in red.
                if (c.vertexColors) m->color = {255, 255, 255, 255};
                addMesh(w, c.name, std::move(quad), m, Vec3(c.x, 1, 8));
            }
        },
        0.0, 360, 640, [&](Engine& e) {
            Camera* c = e.world().findComponent<Camera>();
            for (int i = 0; i < 4; ++i) at[i] = c->worldToScreenPoint(Vec3(cases[i].x, 1, 8), Vec2(360, 640));
        });
    const Vec3 lit = pic.around(at[0]), unlit = pic.around(at[1]), unlitColoured = pic.around(at[2]),
               litColoured = pic.around(at[3]);
    // Only the unlit quads have colours that can be foretold exactly; 0.02 allows about 5 steps of
    // 255. The lit ones are only compared with their unlit partners.
    EXPECT_NEAR(unlit.r, 242 / 255.0f, 0.02f);
    EXPECT_NEAR(unlit.g, 72 / 255.0f, 0.02f);
    EXPECT_NEAR(unlit.b, 96 / 255.0f, 0.02f) << "the mesh's colours are not used";
    EXPECT_NEAR(unlitColoured.r, 40 / 255.0f, 0.02f);
    EXPECT_NEAR(unlitColoured.b, 1.0f, 0.02f);
    EXPECT_GT(std::abs(lit.r - unlit.r) + std::abs(lit.g - unlit.g), 0.05f) << "the sun lights the lit one";
    EXPECT_GT(lit.r, lit.b + 0.2f);
    EXPECT_GT(litColoured.b, litColoured.r + 0.2f);
    EXPECT_GT(std::abs(litColoured.b - unlitColoured.b) + std::abs(litColoured.r - unlitColoured.r), 0.05f);
}

// A blob shadow darkens the road under its object, softly: the rim is lighter than the middle.
TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderItsObject) {
    Vec3 middle, rim, open;
    Picture pic = shoot(
        [&](World& w) {
            addCamera(w, Vec3(0, 5, -2), Vec3(50, 0, 0));
            addMesh(w, "Road", makePlane(Vec2(4, 40)), material({236, 222, 250, 255}), Vec3(0, 0, 10));
            SceneObject& o = w.createObject("Floating");
            // The object has no mesh, so nothing but its shadow can darken the road. It floats at
            // y = 1, and the ground offset of 1 brings the shadow down to the road at y = 0.
            o.transform().setPosition(Vec3(0, 1, 4));
            BlobShadow& s = o.addComponent<BlobShadow>();
            s.radius = 1.0f;
            s.opacity = 0.6f;
            s.groundOffset = 1.0f;
        },
        0.0, 360, 640, [&](Engine& e) {
            Camera* c = e.world().findComponent<Camera>();
            // With a radius of 1 the three points lie at the centre, at 0.8 just inside the rim,
            // and at 1.6 beyond the shadow but still on the road, whose edge is at 2.
            middle = c->worldToScreenPoint(Vec3(0, 0, 4), Vec2(360, 640));
            rim = c->worldToScreenPoint(Vec3(0.8f, 0, 4), Vec2(360, 640));
            open = c->worldToScreenPoint(Vec3(1.6f, 0, 4), Vec2(360, 640));
        });
    float m = luminance(pic.around(middle)), r = luminance(pic.around(rim)), o = luminance(pic.around(open));
    EXPECT_LT(m, o - 0.25f);
    EXPECT_GT(r, m + 0.05f);
    EXPECT_LT(r, o);
}

// Copies of one mesh and material are drawn together; each must still land at its own place
// (a mirrored copy too), and the copies of another material keep theirs.
TEST_F(RenderTest, SharedMeshCopiesEachDrawAtTheirPlace) {
    std::vector<Vec3> spots, gaps;
    Picture pic = shoot(
        [&](World& w) {
            addCamera(w, Vec3(0, 0, 0), Vec3(0, 0, 0));
            // One Mesh object for all six copies, with two materials between them, which is what
            // allows copies to be drawn together.
            auto box = std::make_shared<Mesh>(makeBox(Vec3(0.45f)));
            auto red = material({240, 30, 30, 255}, false), blue = material({30, 60, 240, 255}, false);
            for (int i = 0; i < 6; ++i) {
                SceneObject& o = w.createObject("Copy");
                // Copies zigzag: x runs from -1.5 to 1.5 in steps of 0.6, even ones sit at y =
                // -0.75 and odd ones at 0.75. Copy 3 is at (0.3, 0.75).
                o.transform().setPosition(Vec3((i - 2.5f) * 0.6f, (i % 2) * 1.5f - 0.75f, 8));
                // A negative scale on one axis reverses the winding of the triangles, so this copy
                // would show its inner faces or vanish if culling did not allow for it. It is red
                // like copies 0, 1 and 3, so it belongs with them.
                if (i == 4) o.transform().setLocalScale(Vec3(-1, 1, 1));
                o.addComponent<MeshFilter>(box);
                o.addComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{i % 3 == 2 ? blue : red});
            }
        },
        0.0, 360, 640, [&](Engine& e) {
            Camera* c = e.world().findComponent<Camera>();
            for (int i = 0; i < 6; ++i) {
                spots.push_back(c->worldToScreenPoint(Vec3((i - 2.5f) * 0.6f, (i % 2) * 1.5f - 0.75f, 7.6f), Vec2(360, 640)));
                // Same x but the opposite row. The nearest copies in that row are 0.6 away to
                // either side and only 0.225 wide from their middle, so the spot is empty.
                gaps.push_back(c->worldToScreenPoint(Vec3((i - 2.5f) * 0.6f, (i % 2) * -1.5f + 0.75f, 7.6f), Vec2(360, 640)));
            }
        });
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Vec3 at = pic.around(spots[i]), gap = pic.around(gaps[i]);
        if (i % 3 == 2) EXPECT_GT(at.b, at.r + 0.5f);
        else EXPECT_GT(at.r, at.b + 0.5f);
        EXPECT_GT(gap.b, gap.r) << "sky where no copy stands";
    }
}

// Changing a mesh after it reached the GPU shows in the next frames.
TEST_F(RenderTest, EditedMeshIsUploadedAgain) {
    struct Recolour : Component {
        std::shared_ptr<Mesh> mesh;
        void update() override {
            // The edit waits for the third frame so that the mesh has been drawn in its first
            // colour before. It changes the colours inside the same Mesh object, so the renderer
            // has to notice new content behind an unchanged pointer.
            if (engine().time().frameCount() == 3)
                mesh->setColors(std::vector<Color32>(mesh->vertexCount(), Color32{20, 220, 40, 255}));
        }
    };
    Vec3 centre(180, 320, 0);
    Picture pic = shoot(
        [&](World& w) {
            addCamera(w, Vec3(0, 0, 0), Vec3(0, 0, 0));
            auto m = material({255, 255, 255, 255}, false);
            m->useVertexColors = true;
            Mesh quad = makeQuad(Vec2(4, 4));
            quad.setColors(std::vector<Color32>(quad.vertexCount(), Color32{220, 20, 20, 255}));
            SceneObject& o = addMesh(w, "Quad", std::move(quad), m, Vec3(0, 0, 5));
            // Takes the very mesh that the filter holds; recolouring a copy would not reach the
            // picture.
            o.addComponent<Recolour>().mesh = o.getComponent<MeshFilter>()->sharedMesh;
        },
        0.1);
    Vec3 c = pic.around(centre);
    EXPECT_GT(c.g, c.r + 0.5f);
}

// Particles are camera-facing quads in their colour; a trail is a ribbon from its object back
// along the way it came, from the start colour at the head to the end colour at the tail.
TEST_F(RenderTest, ParticlesAndTrailsShowInTheirColours) {
    struct Slide : Component {
        void update() override {
            // Moves at 12 units a second, starting where the object was placed, so there is no
            // jump at time 0. At the 0.5 s shot it has reached x = -3 + 6 = 3.
            transform().setPosition(Vec3(-3.0f + 12.0f * static_cast<float>(engine().time().time()), -1.5f, 10));
        }
    };
    Vec3 puff, head, tail;
    Picture pic = shoot(
        [&](World& w) {
            addCamera(w, Vec3(0, 0, 0), Vec3(0, 0, 0));
            SceneObject& o = w.createObject("Puff");
            o.transform().setPosition(Vec3(0, 2, 10));
            ParticleSystem& ps = o.addComponent<ParticleSystem>();
            ps.looping = false;
            ps.emission.rateOverTime = 0;
            ps.emission.setBurst(0, ParticleBurst{0.0f, 20});
            // With no speed and a point to start from, the 20 particles stay stacked on the
            // object's position, so the sample there hits them all.
            ps.startSpeed = 0.0f;
            ps.startLifetime = 10.0f;
            ps.startSize = 1.5f;
            ps.startColor = ColorRange(Color32{255, 30, 30, 255});
            ps.shape.shape = EmitterShape::Point;
            ps.look.material = "dot";

            SceneObject& mover = w.createObject("Mover");
            mover.transform().setPosition(Vec3(-3.0f, -1.5f, 10));
            TrailRenderer& t = mover.addComponent<TrailRenderer>();
            // Longer than the half second of movement, so the ribbon still runs the full way from
            // x = -3 to 3 when the picture is taken.
            t.time = 0.6f;
            t.startWidth = t.endWidth = 0.8f;
            t.startColor = Vec4(0.1f, 0.9f, 0.2f, 1.0f);
            t.endColor = Vec4(0.2f, 0.2f, 1.0f, 1.0f);
            t.minVertexDistance = 0.05f;
            mover.addComponent<Slide>();
        },
        0.5, 360, 640, [&](Engine& e) {
            Camera* c = e.world().findComponent<Camera>();
            puff = c->worldToScreenPoint(Vec3(0, 2, 10), Vec2(360, 640));
            // Worked out from the motion, since the probe runs before anything moves: 2.6 and -2.6
            // are each 0.4 inside the ribbon's ends.
            head = c->worldToScreenPoint(Vec3(2.6f, -1.5f, 10), Vec2(360, 640));
            tail = c->worldToScreenPoint(Vec3(-2.6f, -1.5f, 10), Vec2(360, 640));
        });
    Vec3 p = pic.around(puff), h = pic.around(head), t = pic.around(tail);
    EXPECT_GT(p.r, p.b + 0.5f) << "red dots";
    EXPECT_GT(h.g, h.b + 0.3f) << "green at the head";
    EXPECT_GT(t.b, t.g + 0.2f) << "blue at the tail";
}

// Screens: the UI camera draws its canvases back to front by sorting order, then the 3D objects
// on the UI layer over them; the world shows behind, drawn by the main camera first.
TEST_F(RenderTest, UiCameraDrawsCanvasesInOrderAndUiLayerObjectsOverThem) {
    // In canvas units this is (0, -40): on the panel, below the pill, and in the gap between the
    // ball and star icons, which leave x from -60 to 60 free.
    Vec3 panelCentre(180, 300, 0), coinIcon, ui3d;
    Picture pic = shoot(
        [&](World& w) {
            // The course brings its own main camera, which leaves out the UI layer and fills the
            // picture before the UI camera draws over it.
            buildCourse(w);
            SceneObject& uiCamObject = w.createObject("UI Camera");
            Camera& ui = uiCamObject.addComponent<Camera>();
            ui.uiCamera = true;
            ui.depth = 1;
            ui.clear = CameraClear::DepthOnly;
            ui.cullingMask = layerBit(kUiLayer);

            // Each canvas and element is put on the UI layer itself, as the UI camera's mask
            // admits only that layer.
            auto canvas = [&](const char* name, int order) -> SceneObject& {
                SceneObject& c = w.createObject(name);
                c.setLayer(kUiLayer);
                c.addComponent<RectTransform>();
                Canvas& cv = c.addComponent<Canvas>();
                cv.sortingOrder = order;
                return c;
            };
            auto image = [&](SceneObject& parent, const char* name, Vec2 at, Vec2 size, Vec4 color) -> Image& {
                SceneObject& o = w.createObject(name, &parent.transform());
                o.setLayer(kUiLayer);
                o.addComponent<RectTransform>().setPosition(at).setSize(size);
                Image& img = o.addComponent<Image>();
                img.color = color;
                return img;
            };
            // Made first, drawn last: the higher order wins over hierarchy order.
            SceneObject& top = canvas("Top", 10);
            Image& pill = image(top, "Pill", Vec2(0, 200), Vec2(420, 130), Vec4(0.98f, 0.36f, 0.46f, 1.0f));
            pill.cornerRadius = 65;
            pill.outlineWidth = 8;
            pill.outlineColor = Vec4(1, 1, 1, 1);
            SceneObject& label = w.createObject("Label", &pill.transform());
            label.setLayer(kUiLayer);
            label.addComponent<RectTransform>().stretch();
            Text& text = label.addComponent<Text>();
            text.text = "PLAY";
            text.fontSize = 64;

            SceneObject& back = canvas("Back", 0);
            // Spans y from -240 to 280 in canvas units, so the pill around y = 200 lies wholly
            // over it and the two canvases' order shows in the picture.
            Image& panel = image(back, "Panel", Vec2(0, 20), Vec2(560, 520), Vec4(0.2f, 0.5f, 0.95f, 0.92f));
            panel.cornerRadius = 48;
            Image& coin = image(back, "Coin", Vec2(260, 560), Vec2(110, 110), Vec4(1.0f, 0.8f, 0.2f, 1.0f));
            coin.icon = UiIcon::Coin;
            Image& ballIcon = image(back, "Ball", Vec2(-150, -120), Vec2(180, 180), Vec4(1));
            // A picture of the game's own: a two-coloured disc.
            ballIcon.art = std::make_shared<const UiIconArt>(UiIconArt{"TwoTone", true, [](IconPainter& p) {
                p.fill([](Vec2 q) { return icon_shapes::circle(q, Vec2(0), 0.9f); }, Vec3(0.95f, 0.25f, 0.3f));
                p.fill([](Vec2 q) { return icon_shapes::box(q, Vec2(0.45f, 0), Vec2(0.45f, 1.0f)); }, Vec3(0.25f, 0.55f, 1.0f));
            }});
            Image& star = image(back, "Star", Vec2(150, -120), Vec2(180, 180), Vec4(1.0f, 0.85f, 0.25f, 1.0f));
            star.icon = UiIcon::Star;

            // A 3D coin 92 units in front of the UI camera, over the panel.
            SceneObject& c3d = addMesh(w, "Coin 3D", flatShaded(makeCylinder(3.0f, 0.6f, 20)),
                                       material({255, 200, 40, 255}), Vec3(0, -14, 92), Vec3(70, 0, 0));
            c3d.setLayer(kUiLayer);
        },
        0.0, 360, 640, [&](Engine& e) {
            std::vector<Camera*> cams;
            e.world().findComponents(cams);
            for (Camera* c : cams)
                if (c->uiCamera) ui3d = c->worldToScreenPoint(Vec3(0, -14, 92), Vec2(360, 640));
            // The coin icon sits 260, 560 canvas units from the centre; the canvas is 1280 units high.
            float k = 640.0f / 1280.0f;
            // With half a pixel to a unit the icon's centre lands at (180 + 130, 320 + 280) =
            // (310, 600).
            coinIcon = Vec3(180 + 260 * k, 320 + 560 * k, 0);
        });
    // The pill is sampled 80 pixels, or 160 units, left of its centre, inside its half-width of
    // 210 and where the panel lies beneath it.
    Vec3 panel = pic.around(panelCentre), pill = pic.around(Vec3(100, 420, 0)), coin = pic.around(coinIcon),
         over = pic.around(ui3d);
    EXPECT_GT(panel.b, panel.r + 0.4f) << "the blue panel";
    EXPECT_GT(pill.r, pill.b + 0.3f) << "the pink pill of the later-ordered canvas, over the panel";
    EXPECT_GT(coin.r, coin.b + 0.4f) << "a gold coin icon";
    EXPECT_GT(over.r + over.g, 1.2f) << "the 3D coin over the panel";
    EXPECT_LT(over.b, 0.4f);
}

// Inside a canvas: a mask clips what lies below it, a turned element turns about its pivot, and
// text shows in its colour. One canvas unit is half a pixel in a 360x640 window.
TEST_F(RenderTest, CanvasClipsTurnsAndWrites) {
    Picture pic = shoot([&](World& w) {
        SceneObject& camObject = w.createObject("UI Camera");
        Camera& ui = camObject.addComponent<Camera>();
        ui.uiCamera = true;
        ui.clear = CameraClear::SolidColor;
        // A dark background in place of the sky, so any channel under 0.2 can be read as nothing
        // drawn there.
        ui.backgroundColor = {20, 20, 30, 255};
        ui.cullingMask = layerBit(kUiLayer);
        SceneObject& root = w.createObject("Canvas");
        root.addComponent<RectTransform>();
        root.addComponent<Canvas>();
        auto element = [&](Transform* parent, const char* name, Vec2 at, Vec2 size) -> SceneObject& {
            SceneObject& o = w.createObject(name, parent);
            o.addComponent<RectTransform>().setPosition(at).setSize(size);
            return o;
        };
        // A 200x200 window onto a 600x600 square: only the window's part shows.
        SceneObject& window = element(&root.transform(), "Window", Vec2(0, 300), Vec2(200, 200));
        window.addComponent<RectMask>();
        element(&window.transform(), "Big", Vec2(0), Vec2(600, 600)).addComponent<Image>().color = Vec4(0.1f, 0.9f, 0.2f, 1);
        // A thin bar turned by 90 degrees stands upright.
        SceneObject& bar = element(&root.transform(), "Bar", Vec2(0, -150), Vec2(400, 40));
        // Turned, the bar covers x from -20 to 20 and y from -350 to 50; unturned it would cover x
        // from -200 to 200 and y from -170 to -130. The samples at (0, 20) and (150, -150) each
        // lie in just one of the two.
        bar.transform().setLocalEulerAngles(Vec3(0, 0, 90));
        bar.addComponent<Image>().color = Vec4(1.0f, 0.3f, 0.2f, 1);
        SceneObject& label = element(&root.transform(), "Label", Vec2(0, -500), Vec2(600, 120));
        Text& text = label.addComponent<Text>();
        text.text = "WWWWWW";
        text.fontSize = 90;
        text.color = Vec4(1.0f, 0.9f, 0.2f, 1);
    });
    // Turns canvas units, counted from the centre with y upwards, into screen pixels. The window
    // covers x from -100 to 100 and y from 200 to 400, so (90, 390) is 10 units inside its corner
    // and (130, 300) is 30 units outside, though well within the big square.
    auto px = [&](float x, float y) { return pic.around(Vec3(180 + x * 0.5f, 320 + y * 0.5f, 0), 1); };
    EXPECT_GT(px(0, 300).g, 0.8f) << "inside the window";
    EXPECT_GT(px(90, 390).g, 0.8f) << "just inside its corner";
    EXPECT_LT(px(130, 300).g, 0.2f) << "the square is clipped to the right of the window";
    EXPECT_LT(px(0, 430).g, 0.2f) << "and above it";
    EXPECT_GT(px(0, 20).r, 0.8f) << "the upright bar reaches up";
    EXPECT_LT(px(150, -150).r, 0.2f) << "not along its unturned length";
    // Text: many yellow pixels in the label's band, and some background between the letters.
    int inked = 0, clear = 0;
    for (int x = 60; x < 300; ++x) {
        // Here rows count from the top, unlike screen points: the label's middle at -500 units is
        // 250 pixels below the centre, hence 320 + 250. The scan stays inside the label, which
        // covers columns 30 to 330.
        Vec3 c = pic.at(x, 320 + 250);
        if (c.r > 0.8f && c.g > 0.7f && c.b < 0.4f) ++inked;
        if (c.r < 0.2f) ++clear;
    }
    EXPECT_GT(inked, 20);
    EXPECT_GT(clear, 5);
}

// A driver without separable programs or base instances is refused with a message naming what
// it lacks, not ended inside the GL loader at the first call. Mesa's overrides play that driver
// (it reads them once a process, so one case).
TEST_F(RenderTest, ADriverWithoutSeparableProgramsOrBaseInstancesGetsTheLinkedPath) {
    // Set before the window opens, because the overrides have no effect on a driver that has
    // already read them. The last argument replaces a value the environment may already hold.
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_separate_shader_objects -GL_ARB_base_instance", 1);
    Engine engine;
    LoopOptions options = smallWindowOnAnEmptyScene(engine);
    options.frames = 1;
    Log::clearRecent();
    bool started = true;
    runWindowed(engine, options, [&] {
        // Wrapping makeGlRenderer lets the test see whether a backend came back before the loop
        // takes it over.
        std::unique_ptr<RenderBackend> backend = makeGlRenderer();
        started = backend != nullptr;
        return backend;
    });
    // Removed again so that later tests in this process, and programs they start, do not inherit
    // the overrides.
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    unsetenv("MESA_EXTENSION_OVERRIDE");
    EXPECT_TRUE(started);
    // Tells which path was taken, which a non-null backend alone would not. As started begins as
    // true, this line is also what shows that the renderer was really created.
    EXPECT_TRUE(logMentions("Renderer: linked programs, instance pointers moved per draw"));
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceFailsTheRun) {
    Engine engine;
    LoopOptions options = smallWindowOnAnEmptyScene(engine);
    // The folders in this path are not created here, so the picture cannot be written.
    options.screenshotPath = (dir_ / "missing" / "folder" / "shot.png").string();
    Log::clearRecent();
    // The failed write has to reach the caller as the run's result of 1, not just as a line in the
    // log.
    EXPECT_EQ(runWindowed(engine, options, makeGlRenderer), 1);
    EXPECT_TRUE(logMentions(options.screenshotPath)) << "the log names the file";
}

} // namespace
} // namespace engine
