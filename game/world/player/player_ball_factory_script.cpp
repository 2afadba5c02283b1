#include "game/world/player/player_ball_factory_script.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/world/world_fields.h"

using RolvexGame::Model::PlayerBallEnum;

namespace {
using Factory = PlayerBallFactoryScript;

struct Entry {
    engine::Template Factory::*field;
    const char* fieldName;
};
struct Row {
    PlayerBallEnum playerBall;
    Entry ball, trail, explode;
};

#define BALL_FIELD(name) Entry{&Factory::name, #name}
// The first row also serves every value without a row of its own.
const Row kRows[] = {
    {PlayerBallEnum::Football, BALL_FIELD(footballBallTemplate), BALL_FIELD(footballTrailTemplate),
     BALL_FIELD(footballExplodeTemplate)},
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
    {PlayerBallEnum::FootballRed, BALL_FIELD(footballRedBallTemplate), BALL_FIELD(footballRedTrailTemplate),
     BALL_FIELD(footballRedExplodeTemplate)},
    {PlayerBallEnum::FootballBlue, BALL_FIELD(footballBlueBallTemplate), BALL_FIELD(footballBlueTrailTemplate),
     BALL_FIELD(footballBlueExplodeTemplate)},
    {PlayerBallEnum::FootballYellow, BALL_FIELD(footballYellowBallTemplate),
     BALL_FIELD(footballYellowTrailTemplate), BALL_FIELD(footballYellowExplodeTemplate)},
    {PlayerBallEnum::FootballPurple, BALL_FIELD(footballPurpleBallTemplate),
     BALL_FIELD(footballPurpleTrailTemplate), BALL_FIELD(footballPurpleExplodeTemplate)},
};
#undef BALL_FIELD

const Row& rowFor(PlayerBallEnum playerBall) {
    for (const Row& row : kRows)
        if (row.playerBall == playerBall) return row;
    return kRows[0];
}
} // namespace

engine::SceneObject& PlayerBallFactoryScript::create(PlayerBallEnum playerBall, Kind kind, engine::Transform* parent) {
    const Row& row = rowFor(playerBall);
    const Entry& entry = kind == Kind::Ball ? row.ball : kind == Kind::Trail ? row.trail : row.explode;
    return world().instantiate(requireTemplate(*this, "PlayerBallFactoryScript", this->*entry.field, entry.fieldName),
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
