// The player ball and the ball catalogue: eleven models, each with its trail and explosion.
#include <string>
#include <vector>

#include "content/models/balls.h"
#include "content/templates/effects.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

namespace content::templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

// The player ball. The root is the move node and carries the script and the collider, since
// contacts reach only the components of the collider's object. Below it the rolling node, and
// below that the animated node that receives the ball model; the path trail hangs just above
// the road and, like the trail and explosion effects, does not roll.
void buildPlayerBall(SceneObject& root) {
    engine::World& world = root.world();
    root.setLayer(GameConstants::PLAYER_LAYER);

    SceneObject& rotate = world.createObject("Rotate", &root.transform());
    SceneObject& animated = world.createObject("Animated", &rotate.transform());
    auto& animator = animated.addComponent<engine::Animator>(models::ballAnimatorController());

    SceneObject& pathTrail = world.createObject("PathTrail", &root.transform());
    pathTrail.transform().setLocalPosition(Vec3(0.0f, 0.02f - GameConstants::PLAYER_BALL_RADIUS, 0.0f));
    auto& trail = pathTrail.addComponent<engine::TrailRenderer>();
    // As wide as the road: the ball paints the road behind it in its colour.
    trail.time = 1.2f;
    trail.startWidth = 0.3f;
    trail.endWidth = 0.3f;
    trail.minVertexDistance = 0.15f;

    // A touch smaller than the ball, so grazing an obstacle is forgiven.
    auto& collider = root.addComponent<engine::SphereCollider>();
    collider.radius = GameConstants::PLAYER_BALL_RADIUS * 0.9f;
    collider.isTrigger = true;

    auto& shadow = root.addComponent<engine::BlobShadow>();
    shadow.radius = 0.55f;
    shadow.opacity = 0.45f;
    shadow.groundOffset = GameConstants::PLAYER_BALL_RADIUS;

    auto& script = root.addComponent<PlayerScript>();
    script.playerBallMoveTransform = &root.transform();
    script.playerBallRotateTransform = &rotate.transform();
    script.playerBallAnimator = &animator;
    script.pathTrailRenderer = &trail;
}

} // namespace

std::span<const BallTemplateNames> ballTemplateNames() {
    static const std::vector<BallTemplateNames> names = [] {
        std::vector<BallTemplateNames> out;
        for (const models::BallLook& ball : models::allBalls()) {
            std::string stem(ball.name);
            out.push_back({ball.model, stem, stem + "Trail", stem + "Explode"});
        }
        return out;
    }();
    return names;
}

const BallTemplateNames& ballTemplateNames(RolvexGame::Model::PlayerBallEnum ball) {
    for (const BallTemplateNames& names : ballTemplateNames())
        if (names.ball == ball) return names;
    return ballTemplateNames().front();
}

void registerBallTemplates(engine::TemplateRegistry& registry) {
    addTemplate(registry, kPlayerBall, buildPlayerBall);

    for (const BallTemplateNames& names : ballTemplateNames()) {
        const auto model = names.ball;
        addTemplate(registry, names.model, [model](SceneObject& root) { models::buildBallModel(model, root); });
        // The trail hangs a little below and behind the ball's centre.
        addTemplate(registry, names.trail, [model](SceneObject& root) {
            root.transform().setLocalPosition(Vec3(0.0f, -0.25f, -0.2f));
            addBallTrailEffect(root, models::ballLook(model));
        });
        addTemplate(registry, names.explode,
                    [model](SceneObject& root) { addBallExplosionEffect(root, models::ballLook(model)); });
    }

    addTemplate(registry, kPlayerBallFactory, [&registry](SceneObject& root) {
        auto& factory = root.addComponent<PlayerBallFactoryScript>();
        for (const BallTemplateNames& names : ballTemplateNames())
            factory.ballTemplates.push_back({static_cast<int>(names.ball), registry.get(names.model),
                                             registry.get(names.trail), registry.get(names.explode)});
    });
}

} // namespace content::templates
