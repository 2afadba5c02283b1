/*
 * Builds each ball of the catalogue in a small scene and checks its size, parts, colours, shop
 * icon and death animation. Most tests go through the whole catalogue, take a fresh root for each
 * ball, build the model under it and inspect the node named by kBallNode. To compare two balls,
 * the look of each is reduced to a set of values, one entry per distinct part, so neither object
 * addresses nor the order of the parts matter. The colour table is checked against the built
 * materials as well as on its own, so a change to one has to be matched in the other.
 */
#include "content/models/balls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "content/models/mesh_kit.h"
#include "engine/animation/animator.h"
#include "engine/ui/icon_painter.h"
#include "model_support.h"

namespace content::models {
namespace {

using testing::expectDrawable;
using testing::renderersOf;

using Balls = testing::ModelWorld;

// Everything that decides how a ball looks, part by part.
using PartLook = std::tuple<std::string, int, std::uint32_t, std::uint32_t, std::uint32_t, std::size_t,
                            std::set<std::uint32_t>>;

// Red goes in the highest byte and alpha in the lowest, so {6, 150, 255, 255} becomes 0x0696FFFF.
// Equal numbers mean equal colours, alpha included.
std::uint32_t packed(engine::Color32 c) { return (c.r << 24) | (c.g << 16) | (c.b << 8) | c.a; }

// Each renderer needs a material, and a mesh filter with a mesh, on the same object. Parts that
// agree in every value collapse into one entry, so a second identical part does not change the
// look. Vertex colours count only when the material uses them; otherwise their set stays empty.
std::set<PartLook> lookOf(const engine::SceneObject& root) {
    std::set<PartLook> parts;
    for (engine::MeshRenderer* r : renderersOf(root)) {
        const engine::Material& m = *r->sharedMaterial();
        const engine::Mesh& mesh = *r->sceneObject().getComponent<engine::MeshFilter>()->sharedMesh;
        std::set<std::uint32_t> colors;
        if (m.useVertexColors)
            for (engine::Color32 c : mesh.colors()) colors.insert(packed(c));
        parts.emplace(r->sceneObject().name(), int(m.texture.kind), packed(m.color), packed(m.texture.colorA),
                      packed(m.texture.colorB), mesh.vertexCount(), std::move(colors));
    }
    return parts;
}

// Alpha counts as a fourth axis, so two equal hues with different opacity are still apart.
float distance(engine::Color32 a, engine::Color32 b) { return glm::length(a.toVec4() - b.toVec4()); }

// The fixed count makes adding or removing a ball a deliberate change here. The later tests take
// their number of balls from the catalogue itself.
TEST_F(Balls, EveryBallBuildsAndRestsOnTheRoadAsARollingBall) {
    ASSERT_EQ(allBallModels().size(), 11u);
    for (PlayerBallEnum model : allBallModels()) {
        const std::string name(ballLook(model).name);
        engine::SceneObject& ball = root(name);
        ASSERT_NO_THROW(buildBallModel(model, ball)) << name;
        ASSERT_NE(ball.transform().find(kBallNode), nullptr) << name;
        expectDrawable(ball, name);
        // Centred on the root with the ball's radius across the rolling plane (y, z), so it
        // touches the road and rolls about x; stems and laces may stand out a little.
        engine::Bounds b = modelBounds(ball.transform().find(kBallNode)->sceneObject());
        EXPECT_NEAR(b.min.y, -kBallRadius, 0.02f) << name;
        EXPECT_NEAR(b.max.y, kBallRadius, 0.03f) << name;
        EXPECT_NEAR(b.min.z, -kBallRadius, 0.02f) << name;
        EXPECT_NEAR(b.max.z, kBallRadius, 0.02f) << name;
        // Across the rolling axis the limits are one-sided and wider than the radius checks above,
        // which leaves room for the American football that lies along x. A narrower ball would
        // pass as well.
        EXPECT_GE(b.min.x, -0.82f) << name;
        EXPECT_LE(b.max.x, 0.82f) << name;
    }
}

// The looks are stored in catalogue order, so one index serves both the look and the name in the
// message. Starting b at a + 1 compares each pair once, which makes 55 comparisons for eleven
// balls.
TEST_F(Balls, TheElevenBallsDifferPairwise) {
    std::vector<std::set<PartLook>> looks;
    for (PlayerBallEnum model : allBallModels()) {
        engine::SceneObject& ball = root();
        buildBallModel(model, ball);
        looks.push_back(lookOf(ball));
    }
    const auto models = allBallModels();
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_NE(looks[a], looks[b]) << ballLook(models[a]).name << " looks like " << ballLook(models[b]).name;
}

TEST_F(Balls, DistinctiveShapesAndParts) {
    struct Case {
        PlayerBallEnum model;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {PlayerBallEnum::BasketBall, {"Ball", "Seams"}},
        {PlayerBallEnum::TennisBall, {"Ball", "Seams"}},
        {PlayerBallEnum::AmericanFootball, {"Ball", "Laces"}},
        {PlayerBallEnum::AppleBall, {"Ball", "Stem", "Leaf"}},
    };
    for (const Case& c : cases) {
        engine::SceneObject& ball = root();
        buildBallModel(c.model, ball);
        for (const char* part : c.parts)
            EXPECT_NE(ball.transform().find(part), nullptr) << ballLook(c.model).name << " lacks " << part;
    }
    // The American football is an ellipsoid lying along x; the others are round.
    engine::SceneObject& american = root();
    buildAmericanFootballModel(american);
    engine::Bounds b = modelBounds(american.transform().find(kBallNode)->sceneObject());
    // Only the proportion is tested here: the ball must be more than 1.4 times as long along x as
    // it is high. The plain football below must instead be one diameter wide, within 0.01.
    EXPECT_GT(b.size().x, 1.4f * b.size().y);
    engine::SceneObject& football = root();
    buildFootballModel(football);
    EXPECT_NEAR(modelBounds(football).size().x, 2 * kBallRadius, 0.01f);
}

TEST_F(Balls, ColouredFootballsMatchTheirPathTrailColours) {
    struct Case {
        PlayerBallEnum model;
        engine::Color32 trail;
    };
    // The path trail colours the game gives the four coloured footballs.
    const Case cases[] = {
        {PlayerBallEnum::FootballRed, {255, 64, 64, 255}},
        {PlayerBallEnum::FootballBlue, {6, 150, 255, 255}},
        {PlayerBallEnum::FootballYellow, {255, 231, 15, 255}},
        {PlayerBallEnum::FootballPurple, {217, 67, 243, 255}},
    };
    for (const Case& c : cases) {
        // The table is held to the exact trail colour, while the built panels may differ slightly.
        // That leaves room for shading the model but not for giving it another hue.
        const BallLook& look = ballLook(c.model);
        EXPECT_EQ(look.trailStart, c.trail) << look.name;
        EXPECT_EQ(look.swatch, c.trail) << look.name;
        engine::SceneObject& ball = root();
        buildBallModel(c.model, ball);
        const engine::Material& m = *ball.transform().find(kBallNode)->sceneObject().getComponent<engine::MeshRenderer>()->sharedMaterial();
        EXPECT_EQ(m.texture.kind, engine::TextureKind::Panels) << look.name;
        EXPECT_LT(distance(m.texture.colorA, c.trail), 0.15f) << look.name << "'s panels are not its trail colour";
    }
}

TEST_F(Balls, EffectColoursAreDataForEveryBall) {
    std::set<std::uint32_t> swatches;
    for (PlayerBallEnum model : allBallModels()) {
        const BallLook& look = ballLook(model);
        EXPECT_EQ(look.model, model);
        EXPECT_FALSE(look.name.empty());
        EXPECT_EQ(look.trailStart.a, 255) << look.name;
        EXPECT_EQ(look.trailEnd.a, 0) << look.name << ": the trail should fade out";
        std::set<std::uint32_t> burst;
        // The set drops repeated colours, so an explosion that lists the same colour three times
        // counts as one and fails.
        for (engine::Color32 c : look.explosionColors) burst.insert(packed(c));
        EXPECT_GE(burst.size(), 3u) << look.name << "'s explosion needs several colours";
        swatches.insert(packed(look.swatch));
    }
    // With eleven balls, ten different swatches let one pair share a colour but no more.
    EXPECT_GE(swatches.size(), 10u);
}

// The fallback has to hold for the table row and for the built model, because a caller may use
// either one. The built models are compared by look, since two instances do not share their
// materials.
TEST_F(Balls, ValuesOutsideTheCatalogueFallBackToTheFootball) {
    engine::SceneObject& football = root();
    buildFootballModel(football);
    for (int value : {-1, 7, 8, 9, 14}) {
        EXPECT_EQ(ballLook(PlayerBallEnum(value)).model, PlayerBallEnum::Football) << value;
        engine::SceneObject& ball = root();
        buildBallModel(PlayerBallEnum(value), ball);
        EXPECT_EQ(lookOf(ball), lookOf(football)) << value;
    }
    // This is the counter-check: if every value fell back to the football, the loop above would
    // still pass, but this comparison would fail.
    engine::SceneObject& red = root();
    buildBallModel(PlayerBallEnum::FootballRed, red);
    EXPECT_NE(lookOf(red), lookOf(football)) << "the value decides, not the name";
}

TEST_F(Balls, InstancesShareMeshesButNotMaterials) {
    engine::SceneObject& a = root();
    engine::SceneObject& b = root();
    buildBeachBallModel(a);
    buildBeachBallModel(b);
    auto* ra = a.transform().find(kBallNode)->sceneObject().getComponent<engine::MeshRenderer>();
    auto* rb = b.transform().find(kBallNode)->sceneObject().getComponent<engine::MeshRenderer>();
    // The pointers are compared, not the contents, so two equal copies of the mesh would fail.
    EXPECT_EQ(ra->sceneObject().getComponent<engine::MeshFilter>()->sharedMesh,
              rb->sceneObject().getComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_NE(ra->sharedMaterial(), rb->sharedMaterial()) << "tinting one ball would tint the other";
}

// The animator sits on a parent node and the ball hangs below it, so scaling the parent carries
// the whole model along, whatever its parts are.
TEST_F(Balls, DeathPopsTheAnimatedNodeAndContinueRestoresIt) {
    engine::SceneObject& node = root("Animated");
    buildFootballModel(world.createObject("Ball", &node.transform()));
    auto& animator = node.addComponent<engine::Animator>(ballAnimatorController());
    animator.advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), kBallAliveState);
    EXPECT_FLOAT_EQ(node.transform().localScale().x, 1.0f);

    animator.setBool(kPlayerDeadParameter, true);
    // This short step lets the parameter take effect before the swelling is measured.
    animator.advance(0.02f);
    EXPECT_EQ(animator.currentStateName(), kBallDeadState);
    float swell = 0.0f;
    // Thirty steps of 1/60 s cover half a second. The largest scale is kept along the way, because
    // the swelling is over by the end, when the scale must be close to zero.
    for (int i = 0; i < 30; ++i) {
        animator.advance(1.0f / 60.0f);
        swell = std::max(swell, node.transform().localScale().x);
    }
    EXPECT_GT(swell, 1.1f) << "it swells before it goes";
    EXPECT_LT(node.transform().localScale().x, 0.05f) << "and then it is gone, and stays gone";

    // Clearing the parameter must bring back the alive state and also the full scale; a state
    // change alone would leave the ball shrunken and out of sight.
    animator.setBool(kPlayerDeadParameter, false);
    animator.advance(0.02f);
    animator.advance(0.02f);
    EXPECT_EQ(animator.currentStateName(), kBallAliveState);
    EXPECT_FLOAT_EQ(node.transform().localScale().x, 1.0f);
}

// Each ball's shop icon comes from its row: one art per ball, in the ball's own colours, and no
// two alike; a value outside the catalogue shows the football.
TEST_F(Balls, EveryBallHasItsOwnColouredIcon) {
    constexpr int kSize = 48;
    std::set<std::vector<std::uint8_t>> pictures;
    for (PlayerBallEnum model : allBallModels()) {
        const auto& art = ballIcon(model);
        ASSERT_NE(art, nullptr);
        // Comparing the addresses of the two results shows that both calls refer to the same
        // stored object, not to equal copies.
        EXPECT_EQ(&art, &ballIcon(model)) << "painted once, shared";
        EXPECT_EQ(art->name, "Ball" + std::string(ballLook(model).name));
        std::vector<std::uint8_t> rgba;
        engine::paintUiIconArt(*art, kSize, rgba);
        float colourful = 0.0f, covered = 0.0f;
        for (std::size_t k = 0; k < rgba.size(); k += 4) {
            // Alpha is summed as a fraction, so a half-transparent edge pixel counts as about
            // half. Over 48 × 48 = 2304 pixels, the limit of 0.3 asks for roughly 691 covered
            // ones.
            covered += rgba[k + 3] / 255.0f;
            // Pixels that are not nearly opaque count as cover but are left out of the colour
            // test.
            if (rgba[k + 3] < 250) continue;
            // The gap between the strongest and weakest channel measures how far a pixel is from
            // grey: (255, 64, 64) gives 191 / 255, about 0.75, and any grey gives 0. The maximum
            // is kept, so a single strongly coloured pixel is enough.
            int lo = std::min({rgba[k], rgba[k + 1], rgba[k + 2]}), hi = std::max({rgba[k], rgba[k + 1], rgba[k + 2]});
            colourful = std::max(colourful, (hi - lo) / 255.0f);
        }
        EXPECT_GT(covered / (kSize * kSize), 0.3f) << art->name;
        // The plain football is exempt from the colour test, though it must still cover enough of
        // the icon.
        if (model != PlayerBallEnum::Football) {
            EXPECT_GT(colourful, 0.3f) << art->name;
        }
        // The painted bytes are compared, so two icons with different names but the same picture
        // would leave the set one short.
        pictures.insert(rgba);
    }
    EXPECT_EQ(pictures.size(), allBallModels().size());
    EXPECT_EQ(ballIcon(PlayerBallEnum(8)), ballIcon(PlayerBallEnum::Football));
}

} // namespace
} // namespace content::models
