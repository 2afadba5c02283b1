/*
 * Builds the ball models and keeps the table that ties each ball number to its builder, icon
 * painter and effect colours. A builder hangs a node named kBallNode under the given root and, for
 * some balls, further nodes for seams, laces, stem or leaf. Meshes are asked for through
 * sharedMesh under a string key, so a key must stand for one shape only. Lookups by number go
 * through rowOf, which both the model and the icon functions rely on for unknown values. The
 * animator controller at the end is separate from the table and serves whichever ball is shown.
 */
#include "content/models/balls.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/models/ball_icons.h"
#include "content/models/mesh_kit.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/icon_painter.h"

namespace content::models {

using engine::Color32;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Palette. The four football colours are the path trail colours, so a coloured football and the
// trail it draws agree.
const Color32 kTrailRed = rgb(255, 64, 64);
const Color32 kTrailBlue = rgb(6, 150, 255);
const Color32 kTrailYellow = rgb(255, 231, 15);
const Color32 kTrailPurple = rgb(217, 67, 243);

const Color32 kWhite = rgb(248, 248, 244);
const Color32 kPanelBlack = rgb(34, 36, 48);
const Color32 kBeachRed = rgb(238, 58, 64);
const Color32 kBeachYellow = rgb(255, 206, 38);
const Color32 kBeachBlue = rgb(40, 118, 240);
const Color32 kBeachGreen = rgb(52, 196, 106);
const Color32 kBeachOrange = rgb(255, 138, 36);
const Color32 kBasketOrange = rgb(236, 110, 34);
const Color32 kSeamDark = rgb(44, 30, 26);
const Color32 kTennisFelt = rgb(206, 232, 52);
const Color32 kLeather = rgb(142, 70, 36);
const Color32 kLeatherDark = rgb(92, 44, 22);
const Color32 kVolleyBlue = rgb(26, 92, 214);
const Color32 kVolleyYellow = rgb(255, 210, 32);
const Color32 kAppleRed = rgb(218, 30, 42);
const Color32 kAppleBlush = rgb(246, 128, 44);
const Color32 kStemBrown = rgb(112, 70, 38);
const Color32 kLeafGreen = rgb(84, 182, 58);

// Keeps the hue and clears only the alpha, so a trail fading to this colour does not darken
// towards black.
Color32 transparent(Color32 c) { return Color32{c.r, c.g, c.b, 0}; }

// A smooth ball that takes a procedural texture: the UV sphere's u runs round the y axis.
std::shared_ptr<Mesh> ballSphere() {
    // The footballs, the basket ball and the tennis ball ask for this same key; only their
    // materials differ.
    return sharedMesh("ball/sphere", [] { return engine::makeUvSphere(kBallRadius, 40, 28); });
}

// Each caller passes a material name of its own, since the colours differ while the mesh is the
// same.
void addFootball(SceneObject& root, Color32 hexagons, Color32 pentagons, const char* materialName) {
    addMeshNode(root, std::string(kBallNode), ballSphere(),
                patternMaterial(materialName, engine::TextureKind::Panels, hexagons, pentagons));
}

// Angle round the y axis from +z (as the sphere's u runs), 0 to 2 pi.
float aroundY(Vec3 p) {
    // x comes first, so the angle is 0 at +z and a quarter turn at +x. At -x atan2 gives minus a
    // quarter turn, which the next line lifts to three quarters.
    float a = std::atan2(p.x, p.z);
    return a < 0.0f ? a + glm::two_pi<float>() : a;
}

// A smooth closed curve through `points`, `perSpan` samples between each pair (Catmull-Rom).
std::vector<Vec2> smoothProfile(const std::vector<Vec2>& points, int perSpan) {
    // `points` must not be empty, as its last element is read below. A single point comes back
    // alone.
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The first and last points stand in for the neighbours that the end spans lack.
        Vec2 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1];
        Vec2 p3 = points[std::min(i + 2, points.size() - 1)];
        // A span leaves out its own end point, because the next span starts there; the very last
        // point is added after the loops. The apple's 13 points at 4 samples give 12 * 4 + 1 = 49.
        for (int s = 0; s < perSpan; ++s) {
            float t = float(s) / float(perSpan);
            float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(points.back());
    // The curve can overshoot its points, and a negative x would carry a lathe's profile across
    // its axis.
    for (Vec2& p : out) p.x = std::max(p.x, 0.0f);
    return out;
}

} // namespace

void buildFootballModel(SceneObject& root) { addFootball(root, kWhite, kPanelBlack, "FootballPanels"); }
void buildFootballRedModel(SceneObject& root) { addFootball(root, rgb(232, 52, 56), kWhite, "FootballRedPanels"); }
void buildFootballBlueModel(SceneObject& root) { addFootball(root, rgb(16, 132, 240), kWhite, "FootballBluePanels"); }
void buildFootballYellowModel(SceneObject& root) {
    addFootball(root, rgb(255, 212, 16), kWhite, "FootballYellowPanels");
}
void buildFootballPurpleModel(SceneObject& root) {
    addFootball(root, rgb(206, 66, 236), kWhite, "FootballPurplePanels");
}

void buildBeachBallModel(SceneObject& root) {
    // 36 columns and 24 rings put every colour border on a triangle edge: six colours of six
    // columns each, and caps of three rings round the poles.
    auto mesh = sharedMesh("ball/beach", [] {
        const Color32 segments[6] = {kBeachRed, kWhite, kBeachBlue, kBeachYellow, kBeachGreen, kBeachOrange};
        // A ring is 180 / 24 = 7.5 degrees high, so three rings end at 22.5. The limit of 3.2
        // rings, 24 degrees, lies past that edge but before the triangle centres of the fourth
        // ring, so rounding cannot make the border ragged.
        const float capAngle = glm::radians(7.5f * 3.2f);
        return paintTriangles(engine::makeUvSphere(kBallRadius, 36, 24), [&](Vec3 c, Vec3) {
            // The absolute height measures from the nearer pole, which gives both caps. c is not
            // of unit length, hence the division, and the clamp keeps rounding from handing acos a
            // value above 1.
            float fromPole = std::acos(std::clamp(std::abs(c.y) / glm::length(c), 0.0f, 1.0f));
            if (fromPole < capAngle) return kWhite;
            // Sixths of a turn from +z: at +x the angle is a quarter turn, 0.25 * 6 = 1.5, so
            // segment 1. The clamp below covers an angle that rounds up to the full turn, which
            // would give 6.
            int s = int(aroundY(c) / glm::two_pi<float>() * 6.0f);
            return segments[std::clamp(s, 0, 5)];
        });
    });
    addMeshNode(root, std::string(kBallNode), mesh, vertexColorMaterial("BeachBall"));
}

void buildBasketBallModel(SceneObject& root) {
    addMeshNode(root, std::string(kBallNode), ballSphere(), solidMaterial("BasketBall", kBasketOrange));
    // One ring round the middle, one over the top and two side curves parallel to it.
    auto seams = sharedMesh("ball/basket-seams", [] {
        const float tube = 0.014f;
        // The angle from the x axis at which the side seams cut the sphere. Their radius is 0.5 *
        // sin 52° = 0.394 and their offset 0.5 * cos 52° = 0.308; the squares add up to 0.25, so
        // the rings lie on the surface of the ball. Change the angle and both follow.
        const float side = glm::radians(52.0f);
        MeshKit kit;
        kit.add(engine::makeTorus(kBallRadius, tube, 64, 6), place(Vec3(0.0f)), kSeamDark);
        // The quarter turn about z stands the ring upright, with its axis along x.
        kit.add(engine::makeTorus(kBallRadius, tube, 64, 6), place(Vec3(0.0f), Vec3(0, 0, 90)), kSeamDark);
        for (float s : {-1.0f, 1.0f}) {
            kit.add(engine::makeTorus(kBallRadius * std::sin(side), tube, 48, 6),
                    place(Vec3(s * kBallRadius * std::cos(side), 0, 0), Vec3(0, 0, 90)), kSeamDark);
        }
        return kit.build("BasketBallSeams");
    });
    addMeshNode(root, "Seams", seams, vertexColorMaterial("BasketBallSeams"));
}

void buildTennisBallModel(SceneObject& root) {
    addMeshNode(root, std::string(kBallNode), ballSphere(), solidMaterial("TennisBall", kTennisFelt));
    // The tennis ball's curve lies on the sphere: (a cos t + b cos 3t, a sin t - b sin 3t,
    // 2 sqrt(ab) sin 2t) with a + b = 1 has unit length for every t.
    auto seam = sharedMesh("ball/tennis-seam", [] {
        // Gives a = 0.72 and c = 0.898. At t = 45 degrees the point is (0.311, 0.898, 0.311),
        // whose length is 1.
        const float b = 0.28f, a = 1.0f - b, c = 2.0f * std::sqrt(a * b);
        std::vector<Vec3> points;
        const int samples = 160;
        // Stops one step short of the full turn, so the first point is not repeated at the end of
        // the loop.
        for (int i = 0; i < samples; ++i) {
            float t = glm::two_pi<float>() * float(i) / float(samples);
            // The sin 2t term goes into y, the sphere's vertical axis here, so the curve rises and
            // dips twice on its way round.
            Vec3 p(a * std::cos(t) + b * std::cos(3 * t), c * std::sin(2 * t), a * std::sin(t) - b * std::sin(3 * t));
            // Takes out rounding before the point is scaled to the ball's surface; the tube's
            // centre line runs there, so about half of its thickness stands out.
            points.push_back(glm::normalize(p) * kBallRadius);
        }
        MeshKit kit;
        kit.add(makeTube(points, 0.02f, 6, true), place(Vec3(0.0f)), kWhite);
        return kit.build("TennisBallSeam");
    });
    addMeshNode(root, "Seams", seam, vertexColorMaterial("TennisBallSeam"));
}

void buildAmericanFootballModel(SceneObject& root) {
    const float halfLength = 0.8f;
    // The body's radius at a distance y from the middle: 0.5 at the middle, 0.403 at y = 0.4 and 0
    // at the tips. The laces use it too, so they follow any change of shape.
    auto radiusAt = [halfLength](float y) {
        // Rounding can put y just past a tip, and pow of a negative base with this exponent is not
        // a number; the clamp prevents that.
        float k = std::clamp(1.0f - (y / halfLength) * (y / halfLength), 0.0f, 1.0f);
        return kBallRadius * std::pow(k, 0.75f);
    };
    // A lathe about y, painted with white bands near the tips, then laid along x: it rolls about x
    // like a barrel and shows its pointed shape to the camera behind it.
    auto body = sharedMesh("ball/american", [&] {
        std::vector<Vec2> profile;
        const int rows = 40;
        for (int i = 0; i <= rows; ++i) {
            // Both tips are included, so 40 steps make 41 profile points, 0.04 apart.
            float y = -halfLength + 2.0f * halfLength * float(i) / float(rows);
            profile.emplace_back(radiusAt(y), y);
        }
        Mesh lathe = paintTriangles(makeLathe(profile, 32), [&](Vec3 c, Vec3) {
            float t = std::abs(c.y) / halfLength;
            // As distances from the middle the limits are 0.448 and 0.528. Measured at triangle
            // centres, that takes in the two rows from 0.44 to 0.52 on either side, so the bands
            // have straight edges.
            return (t > 0.56f && t < 0.66f) ? kWhite : kLeather;
        });
        MeshKit kit;
        // The lathe brings its own painted colours, so it is added with plain white. The quarter
        // turn about z lays its long axis along x.
        kit.add(lathe, place(Vec3(0.0f), Vec3(0, 0, 90)), Color32{255, 255, 255, 255});
        return kit.build("AmericanFootball");
    });
    addMeshNode(root, std::string(kBallNode), body, vertexColorMaterial("AmericanFootball"));
    auto laces = sharedMesh("ball/american-laces", [&] {
        MeshKit kit;
        const float seamLength = 0.52f;
        // The body now lies along x, so radiusAt gives the height of its top. Sinking the strip by
        // 0.004 keeps it seated in the leather, with its upper face at 0.506.
        kit.add(engine::makeBox(Vec3(seamLength, 0.02f, 0.04f)), place(Vec3(0, radiusAt(0.0f) - 0.004f, 0)),
                kLeatherDark);
        for (int i = 0; i < 7; ++i) {
            // Seven stitches from -0.18 to 0.18. Each takes the radius at its own x, so the outer
            // ones sit about 0.02 lower than the middle one.
            float x = -0.18f + 0.06f * float(i);
            kit.add(engine::makeBox(Vec3(0.026f, 0.03f, 0.13f)), place(Vec3(x, radiusAt(x) + 0.004f, 0)), kWhite);
        }
        return kit.build("AmericanFootballLaces", true);
    });
    addMeshNode(root, "Laces", laces, vertexColorMaterial("AmericanFootballLaces"));
}

void buildVoleyBallModel(SceneObject& root) {
    // Each cube face carries three stripes; neighbouring faces turn them a quarter turn, as the
    // ball's panels do. The stripe borders (a ratio of 1/3) are grid lines of the cube sphere.
    auto mesh = sharedMesh("ball/volley", [] {
        // Indexed by face axis, x, y, z: blue with a yellow middle, yellow with a white one, white
        // with a blue one.
        const Color32 outer[3] = {kVolleyBlue, kVolleyYellow, kWhite};
        const Color32 middle[3] = {kVolleyYellow, kWhite, kVolleyBlue};
        return paintTriangles(makeCubeSphere(kBallRadius, 15), [&](Vec3 c, Vec3) {
            Vec3 a = glm::abs(c);
            // The axis with the largest component names the cube face; ties go to x, then y. That
            // component cannot be 0 on the ball, so the division below is sound.
            int face = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
            // The axis the stripes are counted along: z on the x faces, x on the y faces, y on the
            // z faces. This cycle is what turns the stripes between neighbouring faces.
            int across = (face + 2) % 3;
            // Projects the point back onto the flat cube face, where it runs from -1 to 1. The
            // middle stripe is the third between -1/3 and 1/3, 5 of the 15 cells.
            float ratio = c[across] / a[face];
            return std::abs(ratio) < 1.0f / 3.0f ? middle[face] : outer[face];
        });
    });
    addMeshNode(root, std::string(kBallNode), mesh, vertexColorMaterial("VoleyBall"));
}

void buildAppleBallModel(SceneObject& root) {
    auto body = sharedMesh("ball/apple", [] {
        // Half a section of an apple, bottom to top, with the dimple round the stem.
        const std::vector<Vec2> outline = {
            {0.00f, -0.40f}, {0.12f, -0.445f}, {0.27f, -0.45f}, {0.39f, -0.38f}, {0.475f, -0.22f},
            {0.50f, -0.03f}, {0.49f, 0.14f},   {0.44f, 0.29f},  {0.35f, 0.40f},  {0.23f, 0.45f},
            {0.12f, 0.43f},  {0.05f, 0.37f},   {0.00f, 0.34f},
        };
        // Stretched to the ball's height, so it rests on the road like every ball.
        std::vector<Vec2> profile = smoothProfile(outline, 4);
        // The outline's lowest and highest points, 0.45 from the centre, move to 0.495, close to
        // kBallRadius. This comes before the lathe is made, so the heights used for the blush are
        // the stretched ones.
        for (Vec2& p : profile) p.y *= 1.1f;
        Mesh lathe = makeLathe(profile, 32);
        std::vector<Color32> colors;
        for (const Vec3& v : lathe.vertices()) {
            // A warm blush fades in towards the top, as on a ripe apple.
            float t = std::clamp((v.y - 0.05f) / 0.44f, 0.0f, 1.0f);
            Vec3 c = glm::mix(kAppleRed.toVec4(), kAppleBlush.toVec4(), t * t * 0.7f);
            // One colour per vertex, in vertex order, with the alpha that the Vec3 dropped put
            // back as 1.
            colors.push_back(Color32::fromVec4(engine::Vec4(c, 1.0f)));
        }
        lathe.setColors(std::move(colors));
        lathe.setName("AppleBody");
        return lathe;
    });
    addMeshNode(root, std::string(kBallNode), body, vertexColorMaterial("AppleBody"));
    auto stem = sharedMesh("ball/apple-stem", [] {
        Mesh m = engine::flatShaded(engine::makeCylinder(0.026f, 0.2f, 6));
        // Lifts the stem by half its height, so its foot is at the node's origin and the tilt
        // below pivots there.
        translateMesh(m, Vec3(0, 0.1f, 0));
        return m;
    });
    // The dimple's floor is at 0.34 * 1.1 = 0.374, so the foot at 0.38 stands just above it. If
    // the outline or its stretch changes, this height has to follow.
    addMeshNode(root, "Stem", stem, solidMaterial("AppleStem", kStemBrown), Vec3(0, 0.38f, 0), Vec3(0, 0, -12));
    auto leaf = sharedMesh("ball/apple-leaf", [] {
        Mesh m = engine::flatShaded(engine::makeEllipsoid(Vec3(0.14f, 0.016f, 0.065f), 8, 4));
        // The half length is 0.14, so after the shift the leaf runs from -0.01 to 0.27 and turns
        // about its base.
        translateMesh(m, Vec3(0.13f, 0, 0));  // the leaf's base sits on the stem
        return m;
    });
    // At y = 0.5 the tilted stem has leaned to about x = 0.026, which is why the leaf is attached
    // slightly to the right.
    addMeshNode(root, "Leaf", leaf, solidMaterial("AppleLeaf", kLeafGreen), Vec3(0.02f, 0.5f, 0), Vec3(0, 30, 28));
}

namespace {

// The one table of balls, in catalogue order.
const BallLook kBalls[] = {
    {PlayerBallEnum::Football, "Football", buildFootballModel, paintFootballIcon,
     kWhite, rgb(255, 255, 255), transparent(rgb(200, 200, 210)),
     {kWhite, kPanelBlack, rgb(170, 172, 184), rgb(255, 226, 120)}},
    {PlayerBallEnum::FootballRed, "FootballRed", buildFootballRedModel, paintFootballRedIcon,
     kTrailRed, kTrailRed, transparent(rgb(255, 150, 120)),
     {kTrailRed, kWhite, rgb(160, 24, 32), rgb(255, 150, 60)}},
    {PlayerBallEnum::FootballBlue, "FootballBlue", buildFootballBlueModel, paintFootballBlueIcon,
     kTrailBlue, kTrailBlue, transparent(rgb(120, 220, 255)),
     {kTrailBlue, kWhite, rgb(20, 60, 160), rgb(90, 230, 255)}},
    {PlayerBallEnum::FootballYellow, "FootballYellow", buildFootballYellowModel, paintFootballYellowIcon,
     kTrailYellow, kTrailYellow, transparent(rgb(255, 170, 40)),
     {kTrailYellow, kWhite, rgb(255, 160, 0), rgb(255, 246, 150)}},
    {PlayerBallEnum::FootballPurple, "FootballPurple", buildFootballPurpleModel, paintFootballPurpleIcon,
     kTrailPurple, kTrailPurple, transparent(rgb(255, 120, 200)),
     {kTrailPurple, kWhite, rgb(110, 40, 170), rgb(255, 130, 220)}},
    {PlayerBallEnum::BeachBall, "BeachBall", buildBeachBallModel, paintBeachBallIcon,
     kBeachRed, kBeachYellow, transparent(kBeachBlue),
     {kBeachRed, kBeachYellow, kBeachBlue, kBeachGreen}},
    {PlayerBallEnum::BasketBall, "BasketBall", buildBasketBallModel, paintBasketBallIcon,
     kBasketOrange, kBasketOrange, transparent(rgb(255, 200, 60)),
     {kBasketOrange, kSeamDark, rgb(255, 170, 60), rgb(180, 70, 20)}},
    {PlayerBallEnum::TennisBall, "TennisBall", buildTennisBallModel, paintTennisBallIcon,
     kTennisFelt, kTennisFelt, transparent(rgb(120, 230, 90)),
     {kTennisFelt, kWhite, rgb(120, 200, 40), rgb(240, 255, 140)}},
    {PlayerBallEnum::AmericanFootball, "AmericanFootball", buildAmericanFootballModel, paintAmericanFootballIcon,
     kLeather, rgb(196, 120, 64), transparent(rgb(240, 220, 190)),
     {kLeather, kWhite, kLeatherDark, rgb(214, 160, 100)}},
    {PlayerBallEnum::VoleyBall, "VoleyBall", buildVoleyBallModel, paintVoleyBallIcon,
     kVolleyBlue, kVolleyYellow, transparent(kVolleyBlue),
     {kVolleyBlue, kVolleyYellow, kWhite, rgb(110, 180, 255)}},
    {PlayerBallEnum::AppleBall, "AppleBall", buildAppleBallModel, paintAppleBallIcon,
     kAppleRed, kAppleRed, transparent(kLeafGreen),
     {kAppleRed, kLeafGreen, rgb(250, 236, 190), kStemBrown}},
};

// Taken from the table, so the catalogue and the icon array grow with a new row.
constexpr std::size_t kBallCount = std::size(kBalls);

// Filled by reading kBalls, so it must stay below it: objects in one file are initialised from top
// to bottom.
const std::array<PlayerBallEnum, kBallCount> kCatalogue = [] {
    std::array<PlayerBallEnum, kBallCount> out{};
    for (std::size_t i = 0; i < kBallCount; ++i) out[i] = kBalls[i].model;
    return out;
}();

std::size_t rowOf(PlayerBallEnum model) {
    for (std::size_t i = 0; i < kBallCount; ++i)
        if (kBalls[i].model == model) return i;
    // An unknown number gets row 0, so the football has to remain the first row.
    return 0;
}

} // namespace

// A view of the static table, which callers may keep without copying it.
std::span<const BallLook> allBalls() { return kBalls; }
std::span<const PlayerBallEnum> allBallModels() { return kCatalogue; }
const BallLook& ballLook(PlayerBallEnum model) { return kBalls[rowOf(model)]; }
void buildBallModel(PlayerBallEnum model, SceneObject& root) { ballLook(model).buildModel(root); }

const std::shared_ptr<const engine::UiIconArt>& ballIcon(PlayerBallEnum model) {
    // Built on the first call, for the whole table at once, and kept until the process ends, so
    // the returned reference stays valid. Creating an art only stores the painter's address;
    // nothing is painted here.
    static const std::array<std::shared_ptr<const engine::UiIconArt>, kBallCount> arts = [] {
        std::array<std::shared_ptr<const engine::UiIconArt>, kBallCount> out;
        for (std::size_t i = 0; i < kBallCount; ++i)
            out[i] = std::make_shared<const engine::UiIconArt>(
                engine::UiIconArt{"Ball" + std::string(kBalls[i].name), true, kBalls[i].paintIcon});
        return out;
    }();
    return arts[rowOf(model)];
}

std::shared_ptr<const engine::AnimatorController> ballAnimatorController() {
    // Made once and handed out as const, so callers share one controller and cannot alter it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("PlayerBall");
        c->addBool(std::string(kPlayerDeadParameter));
        auto& layer = c->addLayer("Base");
        layer.addState(std::string(kBallAliveState),
                       engine::AnimationClip{"Alive", 1.0f, true, [](float, float, SceneObject& node) {
                                                 // Sets the scale back to full, which restores a ball
                                                 // that the other state had shrunk.
                                                 node.transform().setLocalScale(Vec3(1.0f));
                                             }});
        // A quick swell, then it shrinks away to (almost) nothing and stays so.
        layer.addState(std::string(kBallDeadState),
                       engine::AnimationClip{"Dead", 0.3f, false, [](float, float n, SceneObject& node) {
                                                 // With n running from 0 to 1, the scale grows from 1
                                                 // to 1.3 at n = 0.3, where both formulas meet, then
                                                 // falls along a square curve: 0.325 at n = 0.65 and
                                                 // 0 at the end.
                                                 float s = n < 0.3f ? 1.0f + 0.3f * (n / 0.3f)
                                                                    : 1.3f * std::pow(1.0f - (n - 0.3f) / 0.7f, 2.0f);
                                                 // Stops at 0.01, because a scale of 0 would leave
                                                 // the node's matrix without an inverse.
                                                 node.transform().setLocalScale(Vec3(std::max(s, 0.01f)));
                                             }});
        // The two transitions test opposite values of one bool, so clearing the parameter brings
        // the ball back without a separate reset.
        layer.addTransition(std::string(kBallAliveState), std::string(kBallDeadState))
            .when(std::string(kPlayerDeadParameter), true);
        layer.addTransition(std::string(kBallDeadState), std::string(kBallAliveState))
            .when(std::string(kPlayerDeadParameter), false);
        return c;
    }();
    return controller;
}

} // namespace content::models
