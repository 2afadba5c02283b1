#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

// Low-poly people: spectators at the goal and the characters that get in the ball's way.
namespace content::models {

// The animated nodes of a figure. The root stays where the game puts it (feet on the ground at
// its origin, facing +z); the clips move these nodes.
enum class Joint : std::size_t { Hips, Torso, Head, ArmL, ForearmL, ArmR, ForearmR, LegL, ShinL, LegR, ShinR };
inline constexpr std::size_t kJointCount = 11;

// Node names, and their paths from the figure's root.
std::string_view jointName(Joint joint);
std::string_view jointPath(Joint joint);  // e.g. "Hips/Torso/ArmL/ForearmL"

enum class Headwear { None, Cap, TopHat, Beanie, Headband, HairBun, Helmet };

// How one kind of figure looks. Sizes are factors of an adult about 1.45 units tall.
struct FigureStyle {
    std::string name;
    float scale = 1.0f;      // the whole figure
    float build = 1.0f;      // width of shoulders and hips: above 1 stocky, below slim
    float belly = 0.0f;      // 0 to 1
    float legLength = 1.0f;
    bool shorts = false;     // bare shins
    bool longSleeves = false;
    engine::Color32 skin{240, 192, 150, 255};
    engine::Color32 shirt{60, 140, 240, 255};
    engine::Color32 pants{50, 60, 90, 255};
    engine::Color32 shoes{245, 245, 245, 255};
    engine::Color32 hair{70, 44, 30, 255};
    engine::Color32 hat{230, 50, 60, 255};
    engine::Color32 accent{255, 255, 255, 255};  // stripe on the shirt, hat band
    Headwear headwear = Headwear::None;
};

// A pose: turns of each joint (Euler degrees on top of its rest rotation) and a move of the hips
// in hip heights (so one pose fits figures of every size).
struct FigurePose {
    std::array<engine::Vec3, kJointCount> turn{};
    engine::Vec3 hipsOffset{0.0f};

    engine::Vec3& operator[](Joint j) { return turn[static_cast<std::size_t>(j)]; }
    const engine::Vec3& operator[](Joint j) const { return turn[static_cast<std::size_t>(j)]; }
};

// Sits on a figure's root and knows its joints and their rest placement, so clips shared by all
// figures pose each one at its own size.
class FigureRig : public engine::Component {
public:
    struct JointNode {
        engine::Transform* node = nullptr;
        engine::Vec3 restPosition{0.0f};
        engine::Quat restRotation{1, 0, 0, 0};
    };

    std::array<JointNode, kJointCount> joints{};

    // Sets every joint, so a pose never keeps anything of the one before.
    void apply(const FigurePose& pose) const;
    engine::Transform* node(Joint j) const { return joints[static_cast<std::size_t>(j)].node; }

    // The rig on `root`, or below it; null when there is none.
    static FigureRig* find(const engine::SceneObject& root);

private:
    // What apply last gave each joint: a joint that gets the same turn again, and that nothing
    // else turned meanwhile (a cross-fade's blend), already has its rotation.
    struct Applied {
        bool set = false;
        engine::Vec3 turn{0.0f};
        engine::Quat rotation{1, 0, 0, 0};
    };
    mutable std::array<Applied, kJointCount> applied_{};
};

// Builds the figure under `root`: the joint nodes with their meshes and a FigureRig on `root`.
void buildFigure(engine::SceneObject& root, const FigureStyle& style);
// Standing height of the style (top of the head or hat), for colliders.
float figureHeight(const FigureStyle& style);

// The crowd at the goal.
enum class SpectatorKind { Fan, BigFan, TallFan, KidFan };
inline constexpr std::array<SpectatorKind, 4> kSpectatorKinds = {SpectatorKind::Fan, SpectatorKind::BigFan,
                                                                 SpectatorKind::TallFan, SpectatorKind::KidFan};
const FigureStyle& spectatorStyle(SpectatorKind kind);
void buildSpectatorModel(engine::SceneObject& root, SpectatorKind kind);

// The characters on the course: red shirts, so they read as obstacles.
enum class CharacterKind { Runner, Bruiser };
inline constexpr std::array<CharacterKind, 2> kCharacterKinds = {CharacterKind::Runner, CharacterKind::Bruiser};
const FigureStyle& characterStyle(CharacterKind kind);
void buildCharacterModel(engine::SceneObject& root, CharacterKind kind);

} // namespace content::models
