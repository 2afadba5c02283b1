/*
 * Looks up a ball's templates by number and instantiates the one asked for. The public create
 * functions differ just in the kind and parent they pass to create, which gets the entry from
 * templatesFor and leaves the instance to the world.
 */
#include "game/world/player/player_ball_factory_script.h"


#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

using RolvexGame::Model::PlayerBallEnum;

// The fallback in templatesFor relies on this being true, since it dereferences the football's
// entry.
bool PlayerBallFactoryScript::hasFootball() const {
    for (const BallTemplates& entry : ballTemplates)
        if (entry.playerBall == static_cast<int>(PlayerBallEnum::Football)) return true;
    return false;
}

// One pass serves both searches: a match returns at once, while the first football seen is
// remembered in case none follows.
const PlayerBallFactoryScript::BallTemplates& PlayerBallFactoryScript::templatesFor(PlayerBallEnum playerBall) const {
    const BallTemplates* football = nullptr;
    for (const BallTemplates& entry : ballTemplates) {
        if (entry.playerBall == static_cast<int>(playerBall)) return entry;
        if (!football && entry.playerBall == static_cast<int>(PlayerBallEnum::Football)) football = &entry;
    }
    // The component's declaration asks for the football's entry.
    return *football;
}

engine::SceneObject& PlayerBallFactoryScript::create(PlayerBallEnum playerBall, Kind kind, engine::Transform* parent) {
    const BallTemplates& entry = templatesFor(playerBall);
    // The fallback covers a whole entry, not single templates: a ball listed with its own number
    // uses all three of its own, even if one was left unfilled.
    const engine::Template& chosen =
        kind == Kind::Ball ? entry.ballTemplate : kind == Kind::Trail ? entry.trailTemplate : entry.explodeTemplate;
    return world().instantiate(chosen, parent);
}

engine::SceneObject& PlayerBallFactoryScript::createPlayerBallInstance(PlayerBallEnum playerBall) {
    return create(playerBall, Kind::Ball, nullptr);
}

engine::SceneObject& PlayerBallFactoryScript::createPlayerBallInstance(PlayerBallEnum playerBall,
                                                                       engine::Transform* parent) {
    return create(playerBall, Kind::Ball, parent);
}

engine::SceneObject& PlayerBallFactoryScript::createPlayerBallTrailInstance(PlayerBallEnum playerBall) {
    return create(playerBall, Kind::Trail, nullptr);
}

engine::SceneObject& PlayerBallFactoryScript::createPlayerBallExplodeInstance(PlayerBallEnum playerBall) {
    return create(playerBall, Kind::Explode, nullptr);
}
