// The templates drawn under Xvfb as a player sees them. Set ROLVEX_KEEP_SHOTS to a folder to keep
// the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/models/scenery.h"
#include "content/templates/template_names.h"
#include "content/templates/templates.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/fx/trail_renderer.h"
#include "engine/platform/loop.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/model/game_model.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "support/screenshot.h"

namespace ct = content::templates;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using RolvexGame::Model::PlayerBallEnum;
using testsupport::Picture;

namespace {

// Degrees round the colour wheel.
float hueOf(Vec3 c) {
    // Hue is found from the largest channel and the spread between largest and smallest, counted
    // in sixths of the wheel.
    const float hi = std::max({c.r, c.g, c.b}), d = hi - std::min({c.r, c.g, c.b});
    // Greys have no spread and so no hue; they return 0 here, which also keeps the next line from
    // dividing by zero.
    if (d <= 0.0f) return 0.0f;
    // Red counts from 0, green from 2 and blue from 4 sixths. For (1, 0, 0.5) red leads with a
    // spread of 1, so h is -0.5; the line below lifts it to 5.5, which is 330 degrees.
    float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2.0f : (c.r - c.g) / d + 4.0f;
    if (h < 0.0f) h += 6.0f;
    return 60.0f * h;
}

// Runs the game's per-frame work the game loop would do.
class Driver : public engine::Component {
public:
    std::function<void()> step;
    void update() override {
        // Calling an empty std::function throws, so a Driver without a step does nothing.
        if (step) step();
    }
};

// Tests build a scene through shoot(), then examine both the returned picture and the live
// objects, because the engine stays in the fixture after the run.
class TemplateRender : public testsupport::ScreenshotTest {
protected:
    TemplateRender() : ScreenshotTest("templates") {}

    void SetUp() override {
        ScreenshotTest::SetUp();
        ct::registerTemplates(registry_);
    }

    // Each call replaces the engine, so pointers that an earlier build stored in the fixture are
    // stale until the new build sets them again. `at` is the time on the engine's clock at which
    // the picture is taken.
    Picture shoot(const std::function<void(World&)>& build, double at, int width = 360, int height = 640) {
        engine_ = std::make_unique<engine::Engine>();
        loadScene(*engine_, build);
        return runAndShoot(*engine_, at, width, height);
    }

    // Where a world point lies in the picture (bottom-up), seen by the main camera as it was.
    Vec2 screen(Vec3 world, const Picture& pic) const {
        // The picture's own size is passed in, so the result is in its pixels. level() must have
        // run first, since it sets cameraObject_.
        const Vec3 p = cameraObject_->getComponent<engine::Camera>()->worldToScreenPoint(world, Vec2(pic.width, pic.height));
        return Vec2(p.x, p.y);
    }

    SceneObject& make(World& w, std::string_view name, Vec3 at, Vec3 euler = Vec3(0.0f)) {
        SceneObject& o = w.instantiate(registry_.get(name));
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o;
    }

    // Lawn, light, a path with its road and the ball with the game's managers; the ball rolls
    // while `hold` says so.
    void level(World& w, const std::vector<Vec3>& anchors, std::string_view road, PlayerBallEnum ball,
               std::string_view ground = ct::kGrassTile, float groundHeight = 0.0f) {
        // Builds in dependency order: scenery and path, then the road, ball and goal, then the
        // managers that take those components, then the level's start.
        make(w, ct::kLighting, Vec3(0.0f));
        const float tile = content::models::kGroundTileSize;
        // Seven tiles across and eight deep, 56 in all, starting one tile behind the path's start
        // so that the ground also fills the picture behind the ball.
        for (int i = -3; i <= 3; ++i)
            for (int j = -1; j <= 6; ++j) make(w, ground, Vec3(i * tile, groundHeight, j * tile));
        path_ = &w.createObject("Path").addComponent<PathScript>();
        // The anchors are set before the road is made, as the road lays its mesh along this path.
        path_->bezierPath.anchors = anchors;
        make(w, road, Vec3(0.0f));
        cameraObject_ = &make(w, ct::kMainCamera, Vec3(0.0f, 12.0f, -5.5f));
        auto& camera = *cameraObject_->getComponent<MainCameraScript>();
        playerScript_ = make(w, ct::kPlayerBall, Vec3(0.0f)).getComponent<PlayerScript>();
        auto& factory = *make(w, ct::kPlayerBallFactory, Vec3(0.0f)).getComponent<PlayerBallFactoryScript>();
        // The ball is chosen in the model before PlayerManager is given that model and
        // initialised.
        model_.gameSettings.currentItem = ball;
        goal_ = make(w, ct::kGoal, Vec3(0.0f)).getComponent<GoalScript>();
        // The managers take references to scene components, so they can be constructed only once
        // those exist; std::optional lets the fixture hold them until then.
        goalManager_.emplace(*goal_, *path_);
        player_.emplace(model_, *playerScript_, *path_, factory);
        camera_.emplace(camera, model_.playerBall);
        // Goal, player and camera are all initialised before onLevelStart sets the level going.
        goalManager_->onLevelInit();
        player_->onLevelInit();
        camera_->onLevelInit();
        player_->onLevelStart();
        w.createObject("Driver").addComponent<Driver>().step = [this] {
            // The ball moves before the camera, so that the camera follows this frame's position
            // rather than the last one. hold_ is read anew each frame, which lets a test stop the
            // ball in mid-run.
            player_->updatePlayerBallMovement(hold_);
            if (camera_) camera_->updateCameraPosition();
        };
    }

    // Members are destroyed from the bottom up: the managers go before the engine whose components
    // they refer to, and the registry goes last.
    engine::TemplateRegistry registry_;
    std::unique_ptr<engine::Engine> engine_;
    RolvexGame::Model::GameModel model_;
    // These point into engine_'s world and own nothing.
    PathScript* path_ = nullptr;
    SceneObject* cameraObject_ = nullptr;
    PlayerScript* playerScript_ = nullptr;
    GoalScript* goal_ = nullptr;
    std::optional<PlayerManager> player_;
    std::optional<GoalManager> goalManager_;
    std::optional<CameraManager> camera_;
    bool hold_ = true;
};

TEST_F(TemplateRender, TheBallPaintsTheRoadInItsTrailColour) {
    Picture pic = shoot(
        [this](World& w) {
            level(w, {{0, 0, 0}, {0, 0, 12}, {1.5f, 0, 26}, {0, 0, 40}}, ct::kRoad, PlayerBallEnum::BasketBall);
            make(w, ct::kRotatingBar, Vec3(0.3f, 0.0f, 17.0f));
            make(w, ct::kObstacleCone, Vec3(0.6f, 0.0f, 20.0f));
            for (int i = 0; i < 8; ++i) {
                // Trees and rocks alternate on opposite sides: i = 0 puts a round tree at x = 4.8,
                // z = 4 and a rock at x = -3.4, z = 6.5, while i = 1 swaps the sides and turns to
                // a pine.
                make(w, i % 2 ? ct::kPineTree1 : ct::kRoundTree2, Vec3(i % 2 ? -4.5f : 4.8f, 0.0f, 4.0f + 5.0f * i));
                make(w, ct::kRock2, Vec3(i % 2 ? 3.2f : -3.4f, 0.0f, 6.5f + 5.0f * i));
            }
        },
        0.8, 720, 1280);
    // An empty picture ends the test before a pixel is read from it.
    ASSERT_GT(pic.width, 0);
    const Vec3 ball = playerScript_->transform().position();
    EXPECT_GT(ball.z, 4.0f) << "the ball rolled";
    const Vec3 orange = pic.around(screen(ball, pic), 6);
    EXPECT_GT(orange.r, orange.g + 0.2f) << "the basketball is orange";
    EXPECT_GT(orange.g, orange.b);
    // Behind the ball the road takes the trail's colour; ahead it is still the road's own.
    const float travelled = player_->ballMoveSimulation.distanceTravelled;
    // Both road samples are measured along the path from the distance covered, three units back
    // and three ahead, so they stay on the road through its bend.
    const Vec3 painted = pic.around(screen(path_->calculatePointOnPath(travelled - 3.0f).position, pic), 2);
    const Vec3 trail(playerScript_->pathTrailRenderer->startColor);
    EXPECT_LT(glm::length(painted - trail), 0.2f);
    const Vec3 road = pic.around(screen(path_->calculatePointOnPath(travelled + 3.0f).position, pic), 2);
    // White needs all three channels high, so the lowest decides; a pure yellow would fail with a
    // blue of 0.
    EXPECT_GT(std::min({road.r, road.g, road.b}), 0.8f) << "a white road";
    const Vec3 lawn = pic.around(screen(Vec3(1.5f, 0.0f, ball.z), pic), 4);
    EXPECT_GT(lawn.g, lawn.r + 0.15f) << "on a lawn";
}

TEST_F(TemplateRender, TheGoalCelebratesWithConfettiAndItsCrowd) {
    Picture pic = shoot(
        [this](World& w) {
            level(w, {{0, 0, 0}, {0, 0, 14}}, ct::kRoad, PlayerBallEnum::FootballBlue);
            w.createObject("Celebrate").addComponent<Driver>().step = [this, frames = 0]() mutable {
                // The counter lives in the mutable lambda and passes 20 once, so the celebration
                // starts a single time, with the level already running.
                if (++frames == 20) goal_->playGoalAnimations();
            };
        },
        1.2, 720, 1280);
    ASSERT_GT(pic.width, 0);
    // Confetti of many colours over the upper half of the picture.
    std::set<int> hues;
    // Every third pixel in both directions is enough: 214 rows of 240 samples at this size.
    for (int y = 0; y < pic.height / 2; y += 3)
        for (int x = 0; x < pic.width; x += 3) {
            const Vec3 c = pic.at(x, y);
            const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // Pale and grey pixels are skipped, because their hue says little and would fill
            // buckets by chance.
            if (hi - lo < 0.45f) continue;
            // Buckets are 30 degrees wide, so the wheel has twelve and the confetti must reach
            // six; a hue of 330 falls in bucket 11.
            hues.insert(static_cast<int>(hueOf(c) / 30.0f));
        }
    EXPECT_GE(hues.size(), 6u) << "confetti in many colours";
    // The crowd stands on both sides of the road.
    EXPECT_GE(goal_->spectatorAnimators.size(), 12u);
    for (engine::Transform* row : goal_->spectatorsRows) {
        int seen = 0;
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            // The point is raised 0.9 above the spectator's origin, to ask whether the figure is
            // in view rather than the spot it stands on.
            const Vec2 fan = screen(row->child(i).position() + Vec3(0.0f, 0.9f, 0.0f), pic);
            seen += fan.x >= 0 && fan.x < float(pic.width) && fan.y >= 0 && fan.y < float(pic.height);
        }
        EXPECT_GE(seen, 1) << row->sceneObject().name();
    }
    // The path here is straight along z, so two units back and half a unit down from the ball lies
    // on its trail.
    const Vec3 trail = pic.around(screen(playerScript_->transform().position() - Vec3(0.0f, 0.5f, 2.0f), pic), 2);
    EXPECT_LT(glm::length(trail - Vec3(GameConstants::TRAIL_BLUE_COLOR.toVec4())), 0.2f) << "a blue football's trail";
}

TEST_F(TemplateRender, TheBallBurstsIntoItsColours) {
    Picture pic = shoot(
        [this](World& w) {
            level(w, {{0, 0, 0}, {0, 0, 30}}, ct::kChannelRoad, PlayerBallEnum::BeachBall, ct::kWaterTile, -1.2f);
            w.createObject("Die").addComponent<Driver>().step = [this, frames = 0]() mutable {
                if (++frames == 50) {
                    // The roll stops in the same step as the failure, so the ball's position still
                    // marks the centre of the burst when the picture is searched.
                    hold_ = false;
                    player_->onLevelFailed();
                }
            };
        },
        1.0, 720, 1280);
    ASSERT_GT(pic.width, 0);
    const Vec2 at = screen(playerScript_->transform().position(), pic);
    // Red, yellow, blue and green pieces all round where the ball was.
    int red = 0, yellow = 0, blue = 0, green = 0;
    for (int dy = -120; dy <= 120; dy += 2)
        for (int dx = -120; dx <= 120; dx += 2) {
            // screen() counts y from the bottom while at() counts rows from the top, so y is
            // flipped: y = 0 becomes row 1279 in a picture 1280 high.
            const Vec3 c = pic.at(int(at.x) + dx, pic.height - 1 - int(at.y) + dy);
            // The limits exclude one another, so a pixel counts for one colour at most: red and
            // yellow differ in green, blue and green in blue, and the two pairs in red. Each needs
            // more than 10 of the 14,641 samples.
            red += c.r > 0.8f && c.g < 0.4f && c.b < 0.4f;
            yellow += c.r > 0.8f && c.g > 0.7f && c.b < 0.35f;
            blue += c.b > 0.8f && c.r < 0.35f && c.g < 0.6f;
            green += c.g > 0.6f && c.r < 0.4f && c.b < 0.5f;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(yellow, 10);
    EXPECT_GT(blue, 10);
    EXPECT_GT(green, 10);
}

} // namespace
