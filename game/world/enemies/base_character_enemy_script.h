#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/template.h"
#include "game/world/enemies/base_enemy_script.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine

// An obstacle made of animated characters, created at run time from one character template under
// this component's own node, so deactivating the node removes them all.
class BaseCharacterEnemyScript : public BaseEnemyScript {
public:
    static constexpr std::string_view RUN = "run";
    static constexpr std::string_view JOG_STRAFE_LEFT = "jog_strafe_left";
    static constexpr std::string_view JOG_STRAFE_RIGHT = "jog_strafe_right";
    static constexpr std::string_view JOG_BACKWARD = "jog_backward";
    static constexpr std::string_view DANCE_MACARENA = "dance_macarena";
    static constexpr std::string_view DANCE_SAMBA = "dance_samba";
    static constexpr std::string_view DANCE_GANGMAN = "dance_gangman";
    static constexpr std::string_view Spectator_Cheering = "cheering";
    static constexpr std::string_view Spectator_Cheering2 = "cheering2";
    static constexpr std::string_view Spectator_Clapping = "clapping";
    static constexpr std::string_view Spectator_Sitting_Clap = "sitting_clap";
    static constexpr std::string_view Spectator_Standing_Cheering = "standing_cheering";
    // What moving characters do once the ball has died.
    static constexpr std::string_view PLAYER_DEAD = "dance_macarena";

    // Its root carries the animation controller and the character's collider.
    engine::Template characterTemplate;

    void disableEnemy() override {}
    void handlePlayerDead() override {}

    // A new character under `parent`, its root on the enemy layer; answers its controller.
    engine::Animator& createCharacterInstance(engine::Transform& parent);
    engine::Animator& initCharacter(engine::Animator& controller, const engine::Vec3& localPosition,
                                    float rotationUp, std::string_view animationName);
    engine::Animator& createEnemyCharacter(engine::Transform& parent, const engine::Vec3& localPosition,
                                           float rotationUp, std::string_view animationName);
    // On the circle in the xz plane, the angle in degrees.
    static engine::Vec3 getPositionOnCircle(float radius, float radiusAngle);
};
