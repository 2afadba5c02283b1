// Draws the models under Xvfb and checks what the pictures show. Set ROLVEX_KEEP_SHOTS to a
// folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/models/balls.h"
#include "content/models/coin.h"
#include "content/models/figure_clips.h"
#include "content/models/figures.h"
#include "content/models/goal.h"
#include "content/models/mesh_kit.h"
#include "content/models/obstacles.h"
#include "content/models/scenery.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/platform/loop.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "support/screenshot.h"

namespace content::models {
namespace {

using engine::Camera;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

using testsupport::Picture;

// Fixture for the picture tests. A test passes shoot a function that fills the world, then uses
// screen to find where a world point landed and compares the colours there. The build function has
// to call stage, since the camera it makes is the one screen projects with.
class ModelRender : public testsupport::ScreenshotTest {
protected:
    ModelRender() : ScreenshotTest("models") {}

    // Builds the scene, runs the window until `at` seconds of game time and reads the picture.
    Picture shoot(const std::function<void(World&)>& build, double at, int width, int height) {
        // Kept until the test ends, so the camera can still place points on the picture.
        engine_ = std::make_unique<engine::Engine>();
        loadScene(*engine_, build);
        Picture pic = runAndShoot(*engine_, at, width, height);
        // The pointer belongs to the world inside engine_, so it is looked up again after every
        // shoot; the engine before it, and its camera, are gone by then.
        camera_ = engine_->world().findComponent<Camera>();
        return pic;
    }

    // A sunny world with a lawn and a camera.
    static Camera& stage(World& w, Vec3 cameraAt, Vec3 cameraEuler, float fov = 50.0f) {
        w.createObject("Look").addComponent<engine::RenderSettings>();
        SceneObject& sun = w.createObject("Sun");
        // The light comes down at 50 degrees and from one side, so surfaces facing different ways
        // are lit differently.
        sun.transform().setEulerAngles(Vec3(50, -30, 0));
        sun.addComponent<engine::Light>();
        SceneObject& cam = w.createObject("Main Camera");
        cam.transform().setPosition(cameraAt);
        cam.transform().setEulerAngles(cameraEuler);
        Camera& c = cam.addComponent<Camera>();
        c.fieldOfView = fov;
        // Every layer except the UI one is drawn.
        c.cullingMask = engine::kAllLayers & ~engine::layerBit(engine::kUiLayer);
        // Five tiles across and six deep, starting one row behind the origin.
        for (int i = -2; i <= 2; ++i)
            for (int j = -1; j <= 4; ++j) {
                SceneObject& tile = w.createObject("Ground");
                // The lawn lies a little below zero, so that surfaces at ground height do not
                // fight with it for the same depth.
                tile.transform().setPosition(Vec3(i * kGroundTileSize, -0.01f, j * kGroundTileSize));
                buildGrassTileModel(tile);
            }
        return c;
    }

    static SceneObject& make(World& w, const char* name, Vec3 at, Vec3 euler = Vec3(0)) {
        SceneObject& o = w.createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o;
    }

    // A strip of road along z, centred on `centre` just above the lawn.
    static void road(World& w, Vec3 centre, float length) {
        // The road ends up 0.015 above the lawn tiles, enough to keep the two from flickering
        // through each other.
        SceneObject& o = make(w, "Road", centre + Vec3(0, 0.005f, 0));
        // The plane is 2.2 wide, so a road centred on x = 0 has its edges at -1.1 and 1.1. The
        // samples and spots in the tests count on this.
        addMeshNode(o, "Mesh", std::make_shared<engine::Mesh>(engine::makePlane(Vec2(2.2f, length))),
                    solidMaterial("Road", rgb(236, 222, 250)));
    }

    // Puts an object into a chosen pose. The time is a fraction of the clip, so 0.25 means a
    // quarter of the way through. The tests shoot at 0 seconds, which keeps the picture close to
    // that pose.
    static void animate(SceneObject& o, std::shared_ptr<const engine::AnimatorController> controller,
                        std::string_view state, float normalizedTime) {
        auto& animator = o.addComponent<engine::Animator>(std::move(controller));
        animator.play(state, 0, normalizedTime);
    }

    // The offset is the height of the object's origin over the ground: 0.5 for balls, whose origin
    // is their centre, and 0 for figures, whose origin is at their feet.
    static void shadow(SceneObject& o, float radius, float groundOffset) {
        auto& s = o.addComponent<engine::BlobShadow>();
        s.radius = radius;
        s.groundOffset = groundOffset;
    }

    // Gives the pixel position of a world point, with y counted up from the bottom edge. It is
    // valid only after shoot, and pic must be the picture shoot returned, as its size sets the
    // proportions of the projection.
    Vec2 screen(Vec3 world, const Picture& pic) const {
        Vec3 p = camera_->worldToScreenPoint(world, Vec2(pic.width, pic.height));
        return Vec2(p.x, p.y);
    }

    // Owns the world that camera_ and any node pointers kept by a test point into.
    std::unique_ptr<engine::Engine> engine_;
    Camera* camera_ = nullptr;
};

// Also used on colours, whose channels run from 0 to 1. Black and white are then about 1.73 apart,
// which gives a scale for the thresholds in the tests.
float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

Vec3 ballSpot(int i) { return Vec3(-2.4f + 1.6f * float(i % 4), 0.5f, 1.8f * float(i / 4)); }

TEST_F(ModelRender, TheElevenBallsLookDifferentOnScreen) {
    const auto balls = allBallModels();
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 4.2f, -4.6f), Vec3(32, 0, 0));
            for (std::size_t i = 0; i < balls.size(); ++i) {
                // All the balls get the same turn, so a difference in the picture comes from the
                // look and not from the angle.
                SceneObject& ball = make(w, "Ball", ballSpot(int(i)), Vec3(-25, 35, 0));
                buildBallModel(balls[i], ball);
                shadow(ball, 0.6f, 0.5f);
            }
        },
        0.0, 960, 720);
    // Without a picture there are no pixels to compare, so the test stops here.
    ASSERT_GT(pic.width, 0);
    std::vector<Vec3> looks;
    // A patch rather than one pixel is read, so that a single stripe or spot does not decide a
    // ball's colour.
    for (std::size_t i = 0; i < balls.size(); ++i) looks.push_back(pic.around(screen(ballSpot(int(i)), pic), 14));
    // Starting b after a compares each pair once; eleven balls make 55 pairs.
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(distance(looks[a], looks[b]), 0.05f)
                << ballLook(balls[a]).name << " and " << ballLook(balls[b]).name << " look alike on screen";
}

TEST_F(ModelRender, FiguresStandOnTheGroundInTheirPoses) {
    // kind is an index into the spectator kinds or the character kinds, depending on the flag.
    struct Shot {
        bool spectator;
        int kind;
        std::string_view state;
        float time;
    };
    // The order decides the place: the first four, the spectators, stand in the front row and the
    // four characters in the row behind.
    const Shot shots[] = {
        {true, 0, kIdleState, 0.2f},           {true, 1, kSpectatorAnimation1State, 0.25f},
        {true, 2, kSpectatorAnimation2State, 0.5f}, {true, 3, kSpectatorAnimation3State, 0.25f},
        {false, 0, kRunState, 0.25f},          {false, 1, kDanceGangmanState, 0.25f},
        {false, 0, kDanceMacarenaState, 0.55f}, {false, 1, kJogStrafeRightState, 0.5f},
    };
    auto spot = [](int i) { return Vec3(-2.25f + 1.5f * float(i % 4), 0.0f, 1.8f * float(i / 4)); };
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 2.2f, -4.2f), Vec3(14, 0, 0));
            for (int i = 0; i < int(std::size(shots)); ++i) {
                // A half turn makes the figures face the camera at negative z, and 20 degrees
                // either way shows them slightly from the side.
                SceneObject& f = make(w, "Figure", spot(i), Vec3(0, 180 + (i % 2 ? -20 : 20), 0));
                if (shots[i].spectator) buildSpectatorModel(f, kSpectatorKinds[std::size_t(shots[i].kind)]);
                else buildCharacterModel(f, kCharacterKinds[std::size_t(shots[i].kind)]);
                animate(f, figureController(), shots[i].state, shots[i].time);
                shadow(f, 0.35f, 0.0f);
            }
        },
        0.0, 960, 720);
    ASSERT_GT(pic.width, 0);
    // Each figure covers the lawn at the height of its chest.
    for (int i = 0; i < int(std::size(shots)); ++i) {
        // The figures stand 1.5 apart, so 0.75 to the side is the gap between two of them, at the
        // same depth as the figure being checked.
        Vec3 lawn = pic.around(screen(spot(i) + Vec3(0.75f, 0.02f, 0.0f), pic), 3);
        Vec3 chest = pic.around(screen(spot(i) + Vec3(0, 0.95f, 0), pic), 3);
        EXPECT_GT(distance(chest, lawn), 0.1f) << "figure " << i << " (" << shots[i].state << ") is not drawn";
    }
}

TEST_F(ModelRender, ObstaclesCoinAndGlovesOnTheRoad) {
    std::vector<Vec3> spots;
    // Set while the scene is built and read after the shot. That works because the fixture keeps
    // the engine, and so the node, alive.
    SceneObject* gloveNode = nullptr;
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 3.6f, -5.0f), Vec3(26, 0, 0));
            road(w, Vec3(0, 0, 6), 30);
            for (std::size_t i = 0; i < kObstacleKinds.size(); ++i) {
                SceneObject& o = make(w, "Obstacle", Vec3(-2.4f + 1.6f * float(i), 0, 0), Vec3(0, 10, 0));
                buildObstacleModel(kObstacleKinds[i], o);
                // The barrier's board, which the ball would hit; the others' middle.
                engine::Transform* board = o.transform().find("Barrier/Board");
                // The spot is measured from the built model, so the test follows a change of its
                // proportions. A model without a board gives the centre of its whole bounds.
                spots.push_back(modelBounds(board ? board->sceneObject() : o).center());
            }
            SceneObject& glove = make(w, "Glove", Vec3(-2.2f, 0, 3.0f));
            buildBoxGloveModel(glove);
            animate(glove, boxGloveController(), kPunchState, 0.6f);
            // Only the moving child is kept; the bounds of the whole model would include the parts
            // that stay behind.
            gloveNode = &glove.transform().find("Glove")->sceneObject();
            SceneObject& bar = make(w, "RotatingBar", Vec3(0.9f, 0, 4.5f));
            buildRotatingBarModel(bar);
            bar.transform().find("Bar")->setLocalEulerAngles(Vec3(0, 25, 0));
            // This point lies on the axis the bar turns about, so the angle set above does not
            // move it.
            spots.push_back(Vec3(0.9f, 0.1f, 4.5f));
            for (int i = 0; i < 3; ++i) {
                SceneObject& coin = make(w, "Coin", Vec3(-0.8f + 0.8f * float(i), 0.5f, 1.5f));
                buildCoinModel(coin);
                // The turn goes on the inner node, so the three coins show different angles while
                // their roots stay where the spots expect them.
                coin.transform().find("CoinPivot/Coin")->setLocalEulerAngles(Vec3(0, -30.0f + 30.0f * float(i), 0));
                spots.push_back(coin.transform().position());
            }
        },
        0.0, 960, 720);
    ASSERT_GT(pic.width, 0);
    // The glove is out in the middle of its punch, over the road.
    Vec3 fist = modelBounds(*gloveNode).center();
    // The model stands at x = -2.2 and the road's edge is at -1.1, so passing -1.0 proves both
    // that the clip has posed the glove and that it hangs over the road.
    EXPECT_GT(fist.x, -1.0f);
    spots.push_back(fist);
    // The lawn is sampled far outside the road, and the road at z = 7, behind the coins and the
    // bar.
    Vec3 lawn = pic.around(screen(Vec3(3.6f, 0, 2.0f), pic), 3);
    Vec3 road = pic.around(screen(Vec3(0.0f, 0, 7.0f), pic), 3);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Vec3 seen = pic.around(screen(spots[i], pic), 2);
        // A thing may have grass or road behind it, so its colour must differ from the nearer of
        // the two.
        EXPECT_GT(std::min(distance(seen, lawn), distance(seen, road)), 0.08f) << "thing " << i << " is not drawn";
    }
}

TEST_F(ModelRender, GoalWithItsCrowd) {
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 3.8f, -6.5f), Vec3(18, 0, 0), 60.0f);
            road(w, Vec3(0, 0, 0), 40);
            // The goal faces the arriving ball, which comes from -z here.
            SceneObject& goal = make(w, "Goal", Vec3(0, 0, 4), Vec3(0, 180, 0));
            buildGoalModel(goal);
            animate(goal, goalController(), kGoalCelebrateState, 0.2f);
            int k = 0;
            for (std::string_view row : goalSpectatorRowNames()) {
                // The spectators become children of the row node and take over its place and
                // facing, so they need only a position along it.
                engine::Transform* node = goal.transform().find(row);
                // x runs from -5.5 to 4.1, seven spectators to a row; the next step, 5.7, is past
                // the limit. k is not reset, so the mix of kinds carries on from row to row.
                for (float x = -5.5f; x <= 5.6f; x += 1.6f, ++k) {
                    SceneObject& s = w.createObject("Spectator", node);
                    s.transform().setLocalPosition(Vec3(x, 0, 0));
                    buildSpectatorModel(s, kSpectatorKinds[std::size_t(k) % kSpectatorKinds.size()]);
                    const std::string_view states[] = {kSpectatorAnimation1State, kSpectatorAnimation2State,
                                                       kSpectatorAnimation3State};
                    // Clip and phase change from one spectator to the next. Those who start a row
                    // share phase 0, but 7 is no multiple of 3, so the clip differs between
                    // neighbouring rows.
                    animate(s, figureController(), states[k % 3], float(k % 7) / 7.0f);
                }
            }
            // The trees alternate between the right and left sides and go back three units at a
            // time, from z = 2 to z = 17.
            for (int i = 0; i < 6; ++i) {
                buildPineTreeModel(make(w, "Tree", Vec3(i % 2 ? -6.5f : 6.5f, 0, 2.0f + 3.0f * float(i))), i);
            }
            SceneObject& ball = make(w, "Ball", Vec3(0, 0.5f, -1.5f));
            buildFootballBlueModel(ball);
            shadow(ball, 0.6f, 0.5f);
        },
        0.0, 720, 1280);
    ASSERT_GT(pic.width, 0);
    // The banner's chequer shows both of its colours.
    Vec2 banner = screen(Vec3(0, 1.72f, 4 - 0.34f), pic);
    // Both start at the opposite extreme, so the first sample replaces them.
    float darkest = 1, lightest = 0;
    // Reads 31 single pixels across 120; a patch could blend neighbouring squares into a middle
    // grey.
    for (int dx = -60; dx <= 60; dx += 4) {
        // Rows of the picture are counted from the top while screen counts from the bottom, so y
        // is turned over.
        Vec3 c = pic.at(int(banner.x) + dx, pic.height - 1 - int(banner.y));
        float l = (c.r + c.g + c.b) / 3.0f;
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
    }
    EXPECT_LT(darkest, 0.3f);
    EXPECT_GT(lightest, 0.7f);
}

TEST_F(ModelRender, SceneryDressesALevel) {
    std::vector<Vec3> spots;
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 3.0f, -7.0f), Vec3(12, 0, 0));
            SceneObject& water = make(w, "Water", Vec3(0, 0.0f, 14));
            buildWaterTileModel(water);
            for (std::size_t i = 0; i < 4; ++i) {
                Vec3 at(-4.5f + 3.0f * float(i), 0, 2.0f);
                buildSceneryModel(kSceneryKinds[i], make(w, "Scenery", at), int(i));
                // The first two kinds are sampled high up and the other two close to the ground,
                // where a low model still covers the point.
                spots.push_back(at + Vec3(0, i < 2 ? 1.3f : 0.25f, 0));
            }
            for (int i = 0; i < 5; ++i) {
                // A second row further back uses the variants 3 to 7, so more shapes appear in the
                // picture.
                buildSceneryModel(SceneryKind(i % 4), make(w, "Scenery", Vec3(-6.0f + 3.0f * float(i), 0, 7.0f)), i + 3);
            }
            Vec3 cloud(1.0f, 6.5f, 20.0f);
            buildCloudModel(make(w, "Cloud", cloud), 2);
            // The cloud has to be the last spot: the loop after the shot leaves the last one out
            // and the whiteness check reads it.
            spots.push_back(cloud + Vec3(0, 0.3f, 0));
        },
        0.0, 960, 720);
    ASSERT_GT(pic.width, 0);
    Vec3 lawn = pic.around(screen(Vec3(0, 0, 0.5f), pic), 3);
    // Written as i + 1 < size so that the cloud is skipped and an empty list cannot wrap round
    // below zero.
    for (std::size_t i = 0; i + 1 < spots.size(); ++i) {
        EXPECT_GT(distance(pic.around(screen(spots[i], pic), 3), lawn), 0.1f) << "scenery " << i << " is not drawn";
    }
    Vec3 cloud = pic.around(screen(spots.back(), pic), 3);
    // The most the sum can reach is 3, so 2.6 asks for about 0.87 per channel on average.
    EXPECT_GT(cloud.r + cloud.g + cloud.b, 2.6f) << "the cloud is white";
}

// The game's own view: high behind the ball, looking steeply down the road.
TEST_F(ModelRender, ACourseFromTheGameCamera) {
    Picture pic = shoot(
        [&](World& w) {
            stage(w, Vec3(0, 7.0f, -5.5f), Vec3(65, 0, 0), 60.0f);
            road(w, Vec3(0, 0, 10), 40);
            SceneObject& ball = make(w, "Ball", Vec3(0, 0.5f, 0), Vec3(40, 0, 0));
            buildBeachBallModel(ball);
            shadow(ball, 0.6f, 0.5f);
            // A ring of runners round the road ahead, a strafer and a bar.
            for (int i = 0; i < 5; ++i) {
                // Five runners 72 degrees apart stand on a circle of radius 1.8 round z = 4. The
                // yaw of 180 minus the angle points each along the circle: the first, at 20
                // degrees, faces 160.
                float a = glm::radians(72.0f * float(i) + 20.0f);
                SceneObject& runner = make(w, "Runner", Vec3(1.8f * std::cos(a), 0, 4.0f + 1.8f * std::sin(a)),
                                           Vec3(0, 180.0f - glm::degrees(a), 0));
                buildCharacterModel(runner, kCharacterKinds[std::size_t(i % 2)]);
                // The phases are a fifth of the cycle apart, so no two runners are in the same
                // step.
                animate(runner, figureController(), kRunState, 0.2f * float(i));
                shadow(runner, 0.35f, 0.0f);
            }
            SceneObject& bar = make(w, "RotatingBar", Vec3(0, 0, 1.2f));
            buildRotatingBarModel(bar);
            bar.transform().find("Bar")->setLocalEulerAngles(Vec3(0, 60, 0));
            SceneObject& spikes = make(w, "Spikes", Vec3(-0.5f, 0, 7.0f));
            buildSpikesObstacleModel(spikes);
            // Bushes go on the right and pines on the left, 1.6 further on each time, all outside
            // the road's edges at 1.1.
            for (int i = 0; i < 8; ++i)
                buildSceneryModel(i % 2 ? SceneryKind::PineTree : SceneryKind::Bush,
                                  make(w, "Dressing", Vec3(i % 2 ? -3.2f : 3.0f, 0, -1.0f + 1.6f * float(i))), i);
        },
        0.0, 720, 1280);
    ASSERT_GT(pic.width, 0);
    // The ball shows in the middle of the screen's width, in its own colours.
    Vec2 at = screen(Vec3(0, 0.5f, 0), pic);
    // Camera and ball both have x = 0, so the ball must land at half the width, 360 of 720 pixels.
    EXPECT_NEAR(at.x, pic.width * 0.5f, 2.0f);
    EXPECT_TRUE(at.y > 0 && at.y < pic.height);
    // At z = 2.6 the middle of the road is bare: the bar is centred at 1.2 and the two nearest
    // runners stand about one unit to either side.
    Vec3 road = pic.around(screen(Vec3(0, 0, 2.6f), pic), 3);
    EXPECT_GT(distance(pic.around(at, 20), road), 0.1f);
}

} // namespace
} // namespace content::models
