// Bonus level coins.
#include "content/models/coin.h"
#include "content/templates/effects.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/world/bonus/bonus_level_coin_script.h"
#include "game/world/bonus/bonus_level_coins_manager_script.h"
#include "game/model/game_constants.h"

namespace content::templates {

namespace {

using engine::SceneObject;

// The coin stands centred on its root, at the ball's height where the line puts it. Its trigger
// is on the coin layer, which meets only the ball.
void buildBonusCoin(SceneObject& root) {
    root.setLayer(GameConstants::BONUS_COIN_LAYER);
    models::buildCoinModel(root);
    auto& animator = root.addComponent<engine::Animator>(models::coinController());
    // The clips move only the pivot, never the trigger on the root: off screen the pose can wait.
    animator.cullWhenOffscreen = true;
    auto& trigger = root.addComponent<engine::SphereCollider>();
    trigger.radius = models::kCoinRadius * 0.95f;
    trigger.isTrigger = true;

    SceneObject& burst = root.world().createObject("Burst", &root.transform());
    auto& coin = root.addComponent<BonusLevelCoinScript>();
    coin.coinObject = &nodeOf(root, "CoinPivot/Coin");
    coin.coinAnimator = &animator;
    coin.explodeParticleSystem = &addCoinBurst(burst, models::coinBurstColors());
}

} // namespace

void registerBonusTemplates(engine::TemplateRegistry& registry) {
    addTemplate(registry, kBonusCoin, buildBonusCoin);
    addTemplate(registry, kBonusCoinsLine, [&registry](SceneObject& root) {
        root.addComponent<BonusLevelCoinsManagerScript>().bonusLevelCoinTemplate = registry.get(kBonusCoin);
    });
}

} // namespace content::templates
