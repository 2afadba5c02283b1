/*
 * Checks collider geometry and the trigger system that turns overlaps into callbacks. The shape
 * tests build two objects in a fresh engine, ask Collider::overlaps in both orders, then step one
 * frame and ask TriggerSystem::touching, so the direct test and the per-frame system have to
 * agree. The contact tests share a fixture whose spheres carry a component that records the names
 * it hears; a test moves or switches objects, calls frame() and reads the records afterwards,
 * since movement turns into callbacks during a step. The last test compares the system with a test
 * of every pair while 300 colliders change between frames.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_system.h"

using namespace engine;

namespace {

// Counts the contacts its object hears of, and with whom.
struct ContactProbe : Component {
    // Names are copied as strings, so the record stays readable after the other object is switched
    // off or destroyed. Meeting the same object again adds a second entry, which is how the tests
    // count new beginnings.
    std::vector<std::string> others;
    void onTriggerEnter(Collider& other) override { others.push_back(other.sceneObject().name()); }
};

// Gives each test an engine of its own. engine has to be declared before world: members are
// initialised in that order, and world binds to engine.world().
struct Triggers : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    void frame() { engine.step(1.0f / 60.0f); }
    TriggerSystem& system() { return engine.system<TriggerSystem>(); }

    // Two spheres of the default radius meet when their centres are at most 1 apart, the figure
    // behind the positions in the tests below. isTrigger is left as created, and the tests count
    // on that to get contacts.
    SceneObject& sphere(const std::string& name, Vec3 at, float radius = 0.5f) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().radius = radius;
        o.addComponent<ContactProbe>();
        return o;
    }
    // The lookup is dereferenced directly, so the object must carry a ContactProbe, as those made
    // by sphere() do.
    static ContactProbe& probe(SceneObject& o) { return *o.getComponent<ContactProbe>(); }
};

int countLogLines(const std::string& needle) {
    // lines is a local object, so both iterators below belong to one container. A line holding the
    // needle several times counts once.
    auto lines = Log::recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

} // namespace

// ---------------------------------------------------------------- shapes

struct ShapeCase {
    const char* what;
    // A plain function pointer, so the table's lambdas cannot capture anything; they hand the two
    // objects back through the pointer references, which the loop starts as null.
    void (*build)(World&, SceneObject*& a, SceneObject*& b);
    bool overlap;
};

// The object gets no parent, so position, angles (in degrees) and scale are its world values.
static SceneObject& at(World& w, const char* name, Vec3 p, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(p);
    o.transform().setEulerAngles(euler);
    o.transform().setLocalScale(scale);
    return o;
}
static void addSphere(SceneObject& o, float r) { o.addComponent<SphereCollider>().radius = r; }
static void addBox(SceneObject& o, Vec3 size) { o.addComponent<BoxCollider>().size = size; }
// h is the whole length with both caps: for r = 0.5 and h = 2 the tips lie 1 from the centre and
// the straight part between the caps is 1 long.
static void addCapsule(SceneObject& o, float r, float h, Axis axis) {
    auto& c = o.addComponent<CapsuleCollider>();
    c.radius = r;
    c.height = h;
    c.direction = axis;
}

// Several rows come in pairs just inside and just outside the same limit, so that a small error in
// a radius, scale or axis shows. Keep margins that narrow when adding rows.
TEST(ColliderShapes, OverlapTable) {
    const ShapeCase cases[] = {
        {"spheres touching", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Distance 1 equals 0.5 + 0.5, so exact contact counts as overlap. These values have
             // no rounding error in binary floating point.
             addSphere(*(a = &at(w, "a", {0, 0, 0})), 0.5f);
             addSphere(*(b = &at(w, "b", {1, 0, 0})), 0.5f); }, true},
        {"spheres apart", [](World& w, SceneObject*& a, SceneObject*& b) {
             addSphere(*(a = &at(w, "a", {0, 0, 0})), 0.5f);
             addSphere(*(b = &at(w, "b", {1.01f, 0, 0})), 0.5f); }, false},
        {"sphere scaled by its object", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The largest axis scale sets a sphere's radius: 0.5 * 3 = 1.5, and 1.5 + 0.5 = 2
             // reaches past 1.9. Using the x scale would give a sum of 1 and no overlap.
             addSphere(*(a = &at(w, "a", {0, 0, 0}, {}, {1, 3, 1})), 0.5f);
             addSphere(*(b = &at(w, "b", {1.9f, 0, 0})), 0.5f); }, true},
        {"sphere by a box corner, box turned 45 degrees", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Turned about y, the unit box reaches sqrt(0.5) = 0.707 along x, so a centre at 0.65
             // is inside its corner.
             addBox(*(a = &at(w, "a", {0, 0, 0}, {0, 45, 0})), Vec3(1));
             addSphere(*(b = &at(w, "b", {0.65f, 0, 0})), 0.01f); }, true},
        {"same sphere, box not turned", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Unturned, the face is at x = 0.5 and the sphere begins at 0.64.
             addBox(*(a = &at(w, "a", {0, 0, 0})), Vec3(1));
             addSphere(*(b = &at(w, "b", {0.65f, 0, 0})), 0.01f); }, false},
        {"sphere in a box stretched by scale", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Scale 2 moves the face from 0.5 to 1, which puts 0.95 inside.
             addBox(*(a = &at(w, "a", {0, 0, 0}, {}, {2, 1, 1})), Vec3(1));
             addSphere(*(b = &at(w, "b", {0.95f, 0, 0})), 0.01f); }, true},
        {"sphere off a turned box's face", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The centre is 0.566 out along the normal of a face that lies at 0.5, a gap of 0.066
             // against a radius of 0.05. Ignoring the turn would put the centre inside the box.
             addBox(*(a = &at(w, "a", {0, 0, 0}, {0, 45, 0})), Vec3(1));
             addSphere(*(b = &at(w, "b", {0.4f, 0, 0.4f})), 0.05f); }, false},
        {"sphere at a capsule's cap", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The cap's tip is at y = 1 and the sphere's lowest point at 0.95.
             addCapsule(*(a = &at(w, "a", {0, 0, 0})), 0.5f, 2.0f, Axis::Y);
             addSphere(*(b = &at(w, "b", {0, 1.05f, 0})), 0.1f); }, true},
        {"sphere beyond a capsule's cap", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Here the lowest point is 1.05, past the tip. A height that left out the caps would
             // put the tip at 1.5 and wrongly report an overlap.
             addCapsule(*(a = &at(w, "a", {0, 0, 0})), 0.5f, 2.0f, Axis::Y);
             addSphere(*(b = &at(w, "b", {0, 1.15f, 0})), 0.1f); }, false},
        {"sphere beside a capsule along x", [](World& w, SceneObject*& a, SceneObject*& b) {
             // Along x the capsule rises just 0.5 in y, so the sphere that met the cap of the
             // upright one is now clear.
             addCapsule(*(a = &at(w, "a", {0, 0, 0})), 0.5f, 2.0f, Axis::X);
             addSphere(*(b = &at(w, "b", {0, 1.05f, 0})), 0.1f); }, false},
        {"capsule lengthened by scale", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The y scale doubles the length to 4, so the tip is at 2 and the sphere's lowest
             // point at 1.95.
             addCapsule(*(a = &at(w, "a", {0, 0, 0}, {}, {1, 2, 1})), 0.5f, 2.0f, Axis::Y);
             addSphere(*(b = &at(w, "b", {0, 2.05f, 0})), 0.1f); }, true},
        {"capsule turned to lie along z", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The turn about x carries the tips from the y axis to z = 1 and z = -1; the sphere
             // starts at 0.95.
             addCapsule(*(a = &at(w, "a", {0, 0, 0}, {90, 0, 0})), 0.5f, 2.0f, Axis::Y);
             addSphere(*(b = &at(w, "b", {0, 0, 1.05f})), 0.1f); }, true},
        {"capsules crossing", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The two axes pass 0.35 apart, less than the radius sum of 0.4; the next row has
             // 0.45.
             addCapsule(*(a = &at(w, "a", {0, 0, 0})), 0.2f, 4.0f, Axis::X);
             addCapsule(*(b = &at(w, "b", {0, 0.35f, 0})), 0.2f, 4.0f, Axis::Z); }, true},
        {"capsules passing over each other", [](World& w, SceneObject*& a, SceneObject*& b) {
             addCapsule(*(a = &at(w, "a", {0, 0, 0})), 0.2f, 4.0f, Axis::X);
             addCapsule(*(b = &at(w, "b", {0, 0.45f, 0})), 0.2f, 4.0f, Axis::Z); }, false},
        {"turned boxes whose bounds overlap but they do not", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The turned box reaches 0.707 along x and y and the other starts at 0.7, so their
             // axis-aligned bounds overlap. Along the diagonal between them the first ends at 0.5
             // and the second begins at about 0.99.
             addBox(*(a = &at(w, "a", {0, 0, 0}, {0, 0, 45})), Vec3(1));
             addBox(*(b = &at(w, "b", {1.2f, 1.2f, 0})), Vec3(1)); }, false},
        {"turned box corner into a box face", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The corner at x = 0.707 passes the face at 0.7 by less than 0.01.
             addBox(*(a = &at(w, "a", {0, 0, 0}, {0, 0, 45})), Vec3(1));
             addBox(*(b = &at(w, "b", {1.2f, 0, 0})), Vec3(1)); }, true},
        {"capsule skimming a box top", [](World& w, SceneObject*& a, SceneObject*& b) {
             // The capsule's underside is at 0.58 - 0.1 = 0.48, below the box top at 0.5; in the
             // next row it is at 0.52.
             addBox(*(a = &at(w, "a", {0, 0, 0})), Vec3(1));
             addCapsule(*(b = &at(w, "b", {0, 0.58f, 0})), 0.1f, 3.0f, Axis::X); }, true},
        {"capsule clearing a box top", [](World& w, SceneObject*& a, SceneObject*& b) {
             addBox(*(a = &at(w, "a", {0, 0, 0})), Vec3(1));
             addCapsule(*(b = &at(w, "b", {0, 0.62f, 0})), 0.1f, 3.0f, Axis::X); }, false},
        // A slanted capsule whose ends are far off passes the box's edge at x = y = 0.5 at a
        // distance of 0.1414 in its middle.
        {"slanted capsule grazing a box edge", [](World& w, SceneObject*& a, SceneObject*& b) {
             addBox(*(a = &at(w, "a", {0, 0, 0})), Vec3(1));
             // The radius of 0.15 is just over the 0.1414 gap, and the 0.13 of the next row just
             // under it. Testing the capsule's end points alone would miss this contact.
             addCapsule(*(b = &at(w, "b", {0.6f, 0.6f, 0}, {0, 0, -45})), 0.15f, 6.0f, Axis::X); }, true},
        {"slanted capsule just missing a box edge", [](World& w, SceneObject*& a, SceneObject*& b) {
             addBox(*(a = &at(w, "a", {0, 0, 0})), Vec3(1));
             addCapsule(*(b = &at(w, "b", {0.6f, 0.6f, 0}, {0, 0, -45})), 0.13f, 6.0f, Axis::X); }, false},
    };
    for (const ShapeCase& c : cases) {
        // A new engine for each row keeps the objects of earlier rows out of the trigger system's
        // pass.
        Engine engine;
        SceneObject *a = nullptr, *b = nullptr;
        c.build(engine.world(), a, b);
        Collider* ca = a->getComponent<Collider>();
        Collider* cb = b->getComponent<Collider>();
        EXPECT_EQ(ca->overlaps(*cb), c.overlap) << c.what;
        // The answer must not depend on which side asks, although the two shapes often differ in
        // type.
        EXPECT_EQ(cb->overlaps(*ca), c.overlap) << c.what << " (reversed)";
        // overlaps() was asked before any frame ran; touching() needs a step first, in which the
        // system finds the pair by itself.
        engine.step(1.0f / 60.0f);
        EXPECT_EQ(engine.system<TriggerSystem>().touching(*ca, *cb), c.overlap) << c.what << " (trigger system)";
    }
}

TEST(ColliderShapes, ChildColliderFollowsParentTransform) {
    Engine engine;
    SceneObject& parent = at(engine.world(), "parent", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    SceneObject& child = engine.world().createObject("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});  // +z turned to +x, doubled: world x = 12
    auto& c = child.addComponent<SphereCollider>();
    c.center = {0, 0, 0.5f};                        // one more local unit: world x = 13
    c.radius = 0.25f;
    // No frame runs between the changes and this call, so the world shape has to come from the
    // transforms and fields as they are now.
    WorldShape s = c.worldShape();
    EXPECT_NEAR(s.center.x, 13.0f, 1e-4f);
    EXPECT_NEAR(s.center.z, 0.0f, 1e-4f);
    // The parent's scale reaches the child's collider too: 0.25 * 2 = 0.5.
    EXPECT_NEAR(s.radius, 0.5f, 1e-5f);
}

// ---------------------------------------------------------------- contacts

TEST_F(Triggers, ContactBeginsOnceAndAgainAfterLeaving) {
    SceneObject& ball = sphere("ball", {0, 0, 0});
    SceneObject& coin = sphere("coin", {0.8f, 0, 0});
    // The centres are 0.8 apart against a radius sum of 1. The contact begins in the first frame,
    // and the two further frames must add no entry.
    frame();
    frame();
    frame();
    EXPECT_EQ(probe(ball).others, std::vector<std::string>{"coin"});
    EXPECT_EQ(probe(coin).others, std::vector<std::string>{"ball"});
    EXPECT_EQ(system().contactCount(), 1u);

    ball.transform().setPosition({-5, 0, 0});
    frame();
    EXPECT_EQ(system().contactCount(), 0u);
    // Now 0.6 from the coin, so a new contact begins. The sizes of 2 below also show that leaving
    // added no entry.
    ball.transform().setPosition({0.2f, 0, 0});
    frame();
    frame();
    EXPECT_EQ(probe(ball).others.size(), 2u);
    EXPECT_EQ(probe(coin).others.size(), 2u);
}

// The trigger pass has to follow update() within a step. At x = -2 the centres are 2 apart; at x =
// -1 they are exactly the radius sum of 1 apart, which counts. A pass that ran before the updates
// would report this a frame late.
TEST_F(Triggers, ContactFromMovementInUpdateIsReportedInThatFrame) {
    struct Mover : Component {
        void update() override { transform().translate({1, 0, 0}, true); }
    };
    SceneObject& ball = sphere("ball", {-3, 0, 0});
    ball.addComponent<Mover>();
    sphere("goal", {0, 0, 0});
    frame();  // start and the first update: x = -2
    EXPECT_TRUE(probe(ball).others.empty());
    frame();  // x = -1: touching in the frame that moved it there
    EXPECT_EQ(probe(ball).others.size(), 1u);
}

TEST_F(Triggers, EveryActiveComponentOfBothObjectsHears) {
    SceneObject& ball = sphere("ball", {0, 0, 0});
    // Kept by reference because probe() returns one component and the ball has three probes. The
    // reference must stay valid while more components are added.
    auto& second = ball.addComponent<ContactProbe>();
    auto& muted = ball.addComponent<ContactProbe>();
    muted.setEnabled(false);
    // The wall keeps its initial position and its box the default size; the test counts on that
    // reaching the ball at the origin.
    SceneObject& wall = world.createObject("wall");
    wall.addComponent<BoxCollider>();
    auto& wallProbe = wall.addComponent<ContactProbe>();
    frame();
    EXPECT_EQ(probe(ball).others, std::vector<std::string>{"wall"});
    EXPECT_EQ(second.others, std::vector<std::string>{"wall"});
    EXPECT_TRUE(muted.others.empty());
    EXPECT_EQ(wallProbe.others, std::vector<std::string>{"ball"});
}

// All six pairs overlap: the ball is 0.5 from each of the others, decor is 0.707 from enemy and
// goal, and those two are exactly 1 apart. What each probe hears is therefore decided by the
// layers alone.
TEST_F(Triggers, LayerMatrixDecidesWhoMeets) {
    SceneObject& ball = sphere("ball", {0, 0, 0});
    SceneObject& enemy = sphere("enemy", {0.5f, 0, 0});
    SceneObject& goal = sphere("goal", {-0.5f, 0, 0});
    SceneObject& decor = sphere("decor", {0, 0.5f, 0});
    ball.setLayer(10);
    enemy.setLayer(11);
    goal.setLayer(12);
    decor.setLayer(0);
    TriggerSystem& s = system();
    // Switch layer 11 off against everything first, itself included, then allow layer 10; the
    // other order would wipe out the exception.
    for (int layer = 0; layer < 32; ++layer) s.setLayersMeet(11, layer, false);
    s.setLayersMeet(10, 11, true);  // enemies meet only the ball
    s.setLayersMeet(0, 0, false);
    s.setLayersMeet(0, 10, false);
    EXPECT_TRUE(s.layersMeet(11, 10));  // symmetric
    EXPECT_FALSE(s.layersMeet(12, 11));
    frame();
    // Sorted because this test is about who meets, not about the order of delivery.
    auto sorted = [](std::vector<std::string> v) { std::sort(v.begin(), v.end()); return v; };
    EXPECT_EQ(sorted(probe(ball).others), (std::vector<std::string>{"enemy", "goal"}));
    EXPECT_EQ(probe(enemy).others, std::vector<std::string>{"ball"});
    EXPECT_EQ(sorted(probe(goal).others), (std::vector<std::string>{"ball", "decor"}));
    EXPECT_EQ(probe(decor).others, std::vector<std::string>{"goal"});

    // Start from an empty log so that the count covers just the call below.
    Log::clearRecent();
    // 32 is one past the last layer; the call is reported in the log.
    s.setLayersMeet(3, 32, false);
    EXPECT_EQ(countLogLines("not both in 0 to 31"), 1);
    // Reset makes pairs meet again that were switched off above, here 11 and 12.
    s.resetLayerMatrix();
    EXPECT_TRUE(s.layersMeet(11, 12));
}

// One trigger is enough, and the side that is not a trigger hears as well: the last check reads a,
// whose isTrigger is still false. The changed flag counts in the next frame without either object
// moving.
TEST_F(Triggers, ContactNeedsATriggerOnOneSide) {
    SceneObject& a = sphere("a", {0, 0, 0});
    SceneObject& b = sphere("b", {0.5f, 0, 0});
    a.getComponent<SphereCollider>()->isTrigger = false;
    b.getComponent<SphereCollider>()->isTrigger = false;
    frame();
    EXPECT_TRUE(probe(a).others.empty());
    b.getComponent<SphereCollider>()->isTrigger = true;
    frame();
    EXPECT_EQ(probe(a).others.size(), 1u);
}

TEST_F(Triggers, DisabledOrInactiveCollidersDoNotMeetAndAreForgotten) {
    SceneObject& ball = sphere("ball", {0, 0, 0});
    SceneObject& coin = sphere("coin", {0.5f, 0, 0});
    auto* coinCollider = coin.getComponent<SphereCollider>();
    coinCollider->setEnabled(false);
    frame();
    EXPECT_TRUE(probe(ball).others.empty());
    // A disabled collider is left out of the count, so just the ball's remains.
    EXPECT_EQ(system().colliderCount(), 1u);

    coinCollider->setEnabled(true);
    frame();
    EXPECT_EQ(probe(ball).others.size(), 1u);
    // Turned off and on while still overlapping: the old contact is forgotten, so this is new.
    coinCollider->setEnabled(false);
    // No frame runs while the collider is off, so comparing its state from frame to frame would
    // miss the change; the contact must be dropped all the same.
    coinCollider->setEnabled(true);
    frame();
    EXPECT_EQ(probe(ball).others.size(), 2u);

    coin.setActive(false);
    frame();
    EXPECT_EQ(system().contactCount(), 0u);
    EXPECT_EQ(probe(ball).others.size(), 2u);
    // Switching the whole object off and on acts like switching its collider: the contact is
    // dropped, then begins anew as the third entry.
    coin.setActive(true);
    frame();
    EXPECT_EQ(probe(ball).others.size(), 3u);

    // Two frames pass before the counts are read, so the test does not fix the frame in which the
    // destruction takes effect.
    world.destroy(coin);
    frame();
    frame();
    EXPECT_EQ(system().colliderCount(), 1u);
    EXPECT_EQ(system().contactCount(), 0u);
}

// The box is centred on the sphere, so the shapes do overlap; sharing an object is what keeps them
// from meeting.
TEST_F(Triggers, CollidersOfOneObjectDoNotMeetEachOther) {
    SceneObject& o = sphere("compound", {0, 0, 0});
    o.addComponent<BoxCollider>();
    frame();
    EXPECT_TRUE(probe(o).others.empty());
}

TEST_F(Triggers, CallbackThatSwitchesTheOtherSideOffStopsItsDelivery) {
    // Like a coin taken by the ball: the first side turns the second off in its handler.
    struct Remover : Component {
        void onTriggerEnter(Collider& other) override { other.sceneObject().setActive(false); }
    };
    // The ball is created first and hears of each contact before the other side does. Coin and
    // other also touch each other, being 1 apart, yet the coin's probe must stay empty because the
    // coin is already off.
    SceneObject& ball = sphere("ball", {0, 0, 0});
    ball.addComponent<Remover>();
    SceneObject& coin = sphere("coin", {0.5f, 0, 0});
    SceneObject& other = sphere("other", {-0.5f, 0, 0});
    frame();
    EXPECT_FALSE(coin.activeInHierarchy());
    EXPECT_TRUE(probe(coin).others.empty());
    EXPECT_FALSE(other.activeInHierarchy());
    EXPECT_EQ(probe(ball).others.size(), 2u);
    // Both others are inactive by now, so another frame adds nothing.
    frame();
    EXPECT_EQ(probe(ball).others.size(), 2u);
}

// Along x the three would come as second, third, first, so the expected order can come from
// creation but not from a sweep along that axis.
TEST_F(Triggers, ContactsDeliveredInRegistrationOrder) {
    SceneObject& ball = sphere("ball", {0, 0, 0});
    sphere("first", {0.5f, 0, 0});
    sphere("second", {-0.5f, 0, 0});
    sphere("third", {0, 0.5f, 0});
    frame();
    EXPECT_EQ(probe(ball).others, (std::vector<std::string>{"first", "second", "third"}));
}

// The broad phase must find exactly the pairs that a test of every pair finds, frame after frame
// while colliders move (some through a moving parent), change size and come and go: the shapes
// and the order it keeps between frames must never be stale.
TEST_F(Triggers, SweepFindsTheSamePairsAsTestingEveryPair) {
    // The fixed seed makes a failing run repeatable.
    Random random(7);
    std::vector<SceneObject*> parents;
    for (int i = 0; i < 4; ++i) parents.push_back(&world.createObject(fmt::format("p{}", i)));
    std::vector<Collider*> colliders;
    for (int i = 0; i < 300; ++i) {
        // Every fifth collider gets a parent, 15 to each of the four, and later moves with it
        // without its own transform being written.
        Transform* parent = i % 5 == 0 ? &parents[i % 4]->transform() : nullptr;
        SceneObject& o = world.createObject(fmt::format("c{}", i), parent);
        // Mostly along z, as levels run, with some spread across.
        o.transform().setPosition({random.range(-3.0f, 3.0f), random.range(-1.0f, 1.0f), random.range(0.0f, 60.0f)});
        o.transform().setEulerAngles({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0});
        // Shape goes by i % 3 and layer by i % 4, so each shape appears on each of the four
        // layers.
        switch (i % 3) {
        case 0: addSphere(o, random.range(0.1f, 0.8f)); break;
        case 1: addBox(o, {random.range(0.2f, 2.0f), random.range(0.2f, 1.0f), random.range(0.2f, 1.0f)}); break;
        default: addCapsule(o, random.range(0.1f, 0.4f), random.range(0.5f, 3.0f), Axis::Z); break;
        }
        o.setLayer(i % 4);
        colliders.push_back(o.getComponent<Collider>());
    }
    system().setLayersMeet(1, 2, false);
    std::size_t most = 0;
    for (int step = 0; step < 12; ++step) {
        frame();
        std::size_t expected = 0;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider& a = *colliders[i];
                const Collider& b = *colliders[j];
                // The reference answer: both sides switched on, layers that meet, and shapes that
                // overlap now. It is worked out after the frame, from the same state the system
                // saw.
                bool meet = a.isActiveAndEnabled() && b.isActiveAndEnabled() &&
                            system().layersMeet(a.sceneObject().layer(), b.sceneObject().layer()) && a.overlaps(b);
                expected += meet;
                // An assertion, since one mismatch would otherwise repeat over up to 44,850 pairs
                // a frame.
                ASSERT_EQ(system().touching(a, b), meet) << "frame " << step << ": " << i << " " << j;
            }
        // Every pair is already checked; the total also catches contacts counted twice or left
        // behind.
        EXPECT_EQ(system().contactCount(), expected) << "frame " << step;
        most = std::max(most, expected);

        // Everything from here on is checked by the next frame, so the changes after the last step
        // go unseen.
        parents[step % 4]->transform().translate({0, 0, random.range(-2.0f, 2.0f)}, true);
        for (int k = 0; k < 40; ++k) {
            // Relies on the integer range leaving out its upper end, which keeps the index within
            // 0 to 299.
            Collider& c = *colliders[random.range(0, 300)];
            c.transform().translate({random.range(-0.5f, 0.5f), 0, random.range(-1.0f, 1.0f)}, true);
        }
        for (int k = 0; k < 5; ++k) {
            // The cast gives null when another shape was drawn, and then nothing changes. Radius
            // and centre are written straight to the fields, so the system has to notice a changed
            // size without being told through a call.
            if (auto* s = dynamic_cast<SphereCollider*>(colliders[random.range(0, 300)])) s->radius *= 1.5f;
            if (auto* b = dynamic_cast<BoxCollider*>(colliders[random.range(0, 300)])) b->center.z += 0.5f;
            Collider& c = *colliders[random.range(0, 300)];
            // The same collider may be drawn twice in one round and end up as it began.
            c.setEnabled(!c.enabled());
        }
    }
    // Guards against an empty success: without real contacts, agreeing on none would prove little.
    EXPECT_GT(most, 20u);
}
