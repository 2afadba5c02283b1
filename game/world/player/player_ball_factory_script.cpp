#include "game/world/player/player_ball_factory_script.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/world/world_fields.h"

using RolvexGame::Model::PlayerBallEnum;

namespace {
using Factory = PlayerBallFactoryScript;

#define BALL_FIELD(name) Factory::TemplateField{&Factory::name, #name}
const Factory::BallFields kBallFields[] = {
    {PlayerBallEnum::Football, BALL_FIELD(footballBallTemplate), BALL_FIELD(footballTrailTemplate),
     BALL_FIELD(footballExplodeTemplate)},
    {PlayerBallEnum::FootballRed, BALL_FIELD(footballRedBallTemplate), BALL_FIELD(footballRedTrailTemplate),
     BALL_FIELD(footballRedExplodeTemplate)},
    {PlayerBallEnum::FootballBlue, BALL_FIELD(footballBlueBallTemplate), BALL_FIELD(footballBlueTrailTemplate),
     BALL_FIELD(footballBlueExplodeTemplate)},
    {PlayerBallEnum::FootballYellow, BALL_FIELD(footballYellowBallTemplate),
     BALL_FIELD(footballYellowTrailTemplate), BALL_FIELD(footballYellowExplodeTemplate)},
    {PlayerBallEnum::FootballPurple, BALL_FIELD(footballPurpleBallTemplate),
     BALL_FIELD(footballPurpleTrailTemplate), BALL_FIELD(footballPurpleExplodeTemplate)},
    {PlayerBallEnum::BeachBall, BALL_FIELD(beachBallTemplate), BALL_FIELD(beachBallTrailTemplate),
     BALL_FIELD(beachBallExplodeTemplate)},
    {PlayerBallEnum::BasketBall, BALL_FIELD(basketBallTemplate), BALL_FIELD(basketBallTrailTemplate),
     BALL_FIELD(basketBallExplodeTemplate)},
    {PlayerBallEnum::TennisBall, BALL_FIELD(tennisBallTemplate), BALL_FIELD(tennisBallTrailTemplate),
     BALL_FIELD(tennisBallExplodeTemplate)},
    {PlayerBallEnum::AmericanFootball, BALL_FIELD(americanFootballTemplate),
     BALL_FIELD(americanFootballTrailTemplate), BALL_FIELD(americanFootballExplodeTemplate)},
    {PlayerBallEnum::VoleyBall, BALL_FIELD(voleyBallTemplate), BALL_FIELD(voleyBallTrailTemplate),
     BALL_FIELD(voleyBallExplodeTemplate)},
    {PlayerBallEnum::AppleBall, BALL_FIELD(appleBallTemplate), BALL_FIELD(appleBallTrailTemplate),
     BALL_FIELD(appleBallExplodeTemplate)},
};
#undef BALL_FIELD
} // namespace

std::span<const PlayerBallFactoryScript::BallFields> PlayerBallFactoryScript::allBallFields() { return kBallFields; }

const PlayerBallFactoryScript::BallFields& PlayerBallFactoryScript::ballFields(PlayerBallEnum playerBall) {
    for (const BallFields& fields : kBallFields)
        if (fields.playerBall == playerBall) return fields;
    return kBallFields[0];
}

engine::SceneObject& PlayerBallFactoryScript::create(PlayerBallEnum playerBall, Kind kind, engine::Transform* parent) {
    const BallFields& fields = ballFields(playerBall);
    const TemplateField& field = kind == Kind::Ball ? fields.model : kind == Kind::Trail ? fields.trail : fields.explode;
    return world().instantiate(requireTemplate(*this, "PlayerBallFactoryScript", this->*field.member, field.name),
                               parent);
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
