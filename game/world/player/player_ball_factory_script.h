#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/model/player_ball_enum.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

// The catalogue of ball models: for every ball its model, trail and explosion templates. Each
// call makes a new instance that the caller owns. A ball without templates of its own gets the
// plain football's.
class PlayerBallFactoryScript : public engine::Component {
public:
    // One ball's templates. `playerBall` is the ball's number, as saved games store it.
    struct BallTemplates {
        int playerBall = 0;
        engine::Template ballTemplate;
        engine::Template trailTemplate;
        engine::Template explodeTemplate;
    };
    // Filled by the designer, one entry per ball; the football's must be there. The first entry
    // of a number counts.
    std::vector<BallTemplates> ballTemplates;

    // At the top of the scene, with the template's placement.
    engine::SceneObject& createPlayerBallInstance(RolvexGame::Model::PlayerBallEnum playerBall);
    // Under `parent` (nullptr: the top of the scene), with the template's placement as local one.
    engine::SceneObject& createPlayerBallInstance(RolvexGame::Model::PlayerBallEnum playerBall,
                                                  engine::Transform* parent);
    engine::SceneObject& createPlayerBallTrailInstance(RolvexGame::Model::PlayerBallEnum playerBall);
    engine::SceneObject& createPlayerBallExplodeInstance(RolvexGame::Model::PlayerBallEnum playerBall);

    bool hasFootball() const;
    // The entry of `playerBall`, else the football's. Throws std::logic_error, naming the
    // component, when the football has none.
    const BallTemplates& templatesFor(RolvexGame::Model::PlayerBallEnum playerBall) const;

private:
    enum class Kind { Ball, Trail, Explode };
    engine::SceneObject& create(RolvexGame::Model::PlayerBallEnum playerBall, Kind kind, engine::Transform* parent);
};
