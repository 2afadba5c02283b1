// The shop's turning stand: a striped disc on a pedestal that the UI camera draws over the shop
// screen, with the place where the shown ball stands and its hide-and-show animation.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/models/mesh_kit.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/view_animation.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_platform_script.h"

namespace content::templates {

namespace {

using engine::SceneObject;
using engine::Vec3;
using models::rgb;

// The stand is modelled at the ball's own scale (a ball of radius 0.5 grows to 3.5 times that)
// and the whole of it enlarged, so the ball stands about a fifth of the screen tall.
constexpr float kStandScale = 5.4f;
constexpr float kDiscRadius = 2.4f;
constexpr float kDiscHeight = 0.3f;
constexpr float kBallRadius = 0.5f * GameConstants::SHOP_PLATFORM_BALL_SCALE.y;

engine::Mesh stripedDisc() {
    models::MeshKit kit;
    kit.add(engine::makeCylinder(kDiscRadius, kDiscHeight, 48), models::place(Vec3(0)), rgb(255, 255, 255));
    engine::Mesh disc = kit.build("ShopDisc", true);
    // Wedges of two blues on the top, so the turning shows; white rim.
    return models::paintTriangles(disc, [](Vec3 c, Vec3 n) {
        if (n.y < 0.5f) return rgb(236, 244, 255);
        float a = std::atan2(c.z, c.x) / 6.2831853f + 0.5f;
        float r = std::sqrt(c.x * c.x + c.z * c.z);
        if (r > kDiscRadius * 0.86f) return rgb(255, 208, 48);
        return static_cast<int>(a * 12.0f) % 2 ? rgb(46, 132, 240) : rgb(92, 172, 255);
    });
}

engine::Mesh pedestal() {
    models::MeshKit kit;
    kit.add(engine::makeCylinder(kDiscRadius * 0.8f, 0.6f, 40), models::place(Vec3(0, -0.45f, 0)), rgb(24, 78, 170));
    kit.add(engine::makeCylinder(kDiscRadius * 1.05f, 0.2f, 40), models::place(Vec3(0, -0.85f, 0)), rgb(16, 56, 130));
    return kit.build("ShopPedestal", true);
}

// "Show" true pops the ball up from nothing with a little overshoot; false shrinks it away
// within the swap's 0.1 s.
std::shared_ptr<const engine::AnimatorController> standController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ShopPlatform");
        c->addBool("Show");
        auto& layer = c->addLayer("Base");
        layer.addState("Hidden", engine::AnimationClip{"Hidden", 0.1f, false, [](float, float n, SceneObject& node) {
                                                           node.transform().setLocalScale(Vec3(std::max(1.0f - n, 0.0f)));
                                                       }});
        layer.addState("Shown", engine::AnimationClip{"Shown", 0.25f, false, [](float, float n, SceneObject& node) {
                                                          float s = n < 0.6f ? 1.15f * models::smooth01(n / 0.6f)
                                                                             : 1.15f - 0.15f * models::smooth01((n - 0.6f) / 0.4f);
                                                          node.transform().setLocalScale(Vec3(s));
                                                      }});
        layer.defaultState = "Hidden";
        layer.addTransition("Hidden", "Shown").when("Show", true);
        layer.addTransition("Shown", "Hidden").when("Show", false);
        return c;
    }();
    return controller;
}

// The stand grows in with the shop screen, on the screens' curve and in their time, so it never
// stands over the home screen before the shop is there. An Animator starts again from its
// default state when its object is shown again, so every opening plays it.
std::shared_ptr<const engine::AnimatorController> appearController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ShopStandAppear");
        auto& layer = c->addLayer("Base");
        layer.addState("Appear", engine::AnimationClip{"Appear", engine::kViewAnimationSeconds, false,
                                                       [](float, float n, SceneObject& node) {
                                                           node.transform().setLocalScale(Vec3(std::max(engine::viewOpenEase(n), 1e-3f)));
                                                       }});
        layer.defaultState = "Appear";
        return c;
    }();
    return controller;
}

void buildShopPlatform(SceneObject& root) {
    root.setLayer(GameConstants::UI_LAYER);
    root.transform().setLocalScale(Vec3(kStandScale));
    // Tipped towards the camera so the top of the disc shows.
    SceneObject& tilt = models::addNode(root, "Tilt", Vec3(0), Vec3(-24.0f, 0, 0));
    tilt.transform().setLocalScale(Vec3(1e-3f));  // until its first frame poses it
    tilt.addComponent<engine::Animator>(appearController());
    SceneObject& rotating = models::addNode(tilt, "Rotating");
    models::addMeshNode(rotating, "Disc", models::sharedMesh("shop/disc", stripedDisc), models::vertexColorMaterial("ShopDisc"));
    models::addMeshNode(tilt, "Pedestal", models::sharedMesh("shop/pedestal", pedestal),
                        models::vertexColorMaterial("ShopPedestal"));
    SceneObject& ballParent = models::addNode(rotating, "BallParent", Vec3(0, kDiscHeight * 0.5f + kBallRadius, 0));
    auto& animator = ballParent.addComponent<engine::Animator>(standController());

    auto& script = root.addComponent<ShopPlatformScript>();
    script.rotatingPlatform = &rotating;
    script.ballParent = &ballParent;
    script.shopPlatofrmAnimator = &animator;
    root.setLayerRecursively(GameConstants::UI_LAYER);
}

} // namespace

void registerShopTemplates(engine::TemplateRegistry& registry) {
    addTemplate(registry, kShopPlatform, buildShopPlatform);
}

} // namespace content::templates
