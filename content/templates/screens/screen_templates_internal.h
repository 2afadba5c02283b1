/*
 * Declares the builders that fill a screen's or effect's root object, each taking it by reference
 * and returning nothing. Only references are passed, so the forward declaration of SceneObject is
 * enough here.
 */
#pragma once

namespace engine {
class SceneObject;
}

// Each screen's template, one file each (registered by registerScreenTemplates).
namespace content::templates::screens {

void buildHomeView(engine::SceneObject& root);
void buildLevelCompletedView(engine::SceneObject& root);
void buildLevelFailedView(engine::SceneObject& root);
void buildLevelProgressView(engine::SceneObject& root);
void buildRateView(engine::SceneObject& root);
void buildGdprView(engine::SceneObject& root);
void buildScoreView(engine::SceneObject& root);
void buildCoinsRewardEffect(engine::SceneObject& root);

} // namespace content::templates::screens
