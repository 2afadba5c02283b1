#pragma once

#include <span>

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
    engine::Template footballBallTemplate, footballTrailTemplate, footballExplodeTemplate;
    engine::Template footballRedBallTemplate, footballRedTrailTemplate, footballRedExplodeTemplate;
    engine::Template footballBlueBallTemplate, footballBlueTrailTemplate, footballBlueExplodeTemplate;
    engine::Template footballYellowBallTemplate, footballYellowTrailTemplate, footballYellowExplodeTemplate;
    engine::Template footballPurpleBallTemplate, footballPurpleTrailTemplate, footballPurpleExplodeTemplate;
    engine::Template beachBallTemplate, beachBallTrailTemplate, beachBallExplodeTemplate;
    engine::Template basketBallTemplate, basketBallTrailTemplate, basketBallExplodeTemplate;
    engine::Template tennisBallTemplate, tennisBallTrailTemplate, tennisBallExplodeTemplate;
    engine::Template americanFootballTemplate, americanFootballTrailTemplate, americanFootballExplodeTemplate;
    engine::Template voleyBallTemplate, voleyBallTrailTemplate, voleyBallExplodeTemplate;
    engine::Template appleBallTemplate, appleBallTrailTemplate, appleBallExplodeTemplate;

    // At the top of the scene, with the template's placement.
    engine::SceneObject& createPlayerBallInstance(RolvexGame::Model::PlayerBallEnum playerBall);
    // Under `parent` (nullptr: the top of the scene), with the template's placement as local one.
    engine::SceneObject& createPlayerBallInstance(RolvexGame::Model::PlayerBallEnum playerBall,
                                                  engine::Transform* parent);
    engine::SceneObject& createPlayerBallTrailInstance(RolvexGame::Model::PlayerBallEnum playerBall);
    engine::SceneObject& createPlayerBallExplodeInstance(RolvexGame::Model::PlayerBallEnum playerBall);

    // One ball's designer fields: its model, trail and explosion templates, each with its name.
    struct TemplateField {
        engine::Template PlayerBallFactoryScript::*member;
        const char* name;
    };
    struct BallFields {
        RolvexGame::Model::PlayerBallEnum playerBall;
        TemplateField model, trail, explode;
    };
    // Every ball's, in catalogue order: the plain football, the coloured ones, the shop's.
    static std::span<const BallFields> allBallFields();
    // The fields of `playerBall`; the plain football's for a ball without fields of its own.
    static const BallFields& ballFields(RolvexGame::Model::PlayerBallEnum playerBall);

private:
    enum class Kind { Ball, Trail, Explode };
    engine::SceneObject& create(RolvexGame::Model::PlayerBallEnum playerBall, Kind kind, engine::Transform* parent);
};
