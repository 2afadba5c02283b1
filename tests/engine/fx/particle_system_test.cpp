/*
 * Runs whole particle systems in an Engine stepped at a fixed 1/60 s and checks the counts, ages,
 * positions, colours and play states that come out. The fixture makes a quiet emitter on which a
 * test turns on the settings it needs; play() or emit() starts it, frame() steps the engine, and
 * read() fetches the particles for checking. The two tests about random draws build an Engine of
 * their own, so that the random source starts from a chosen seed. The curve and gradient checks at
 * the end need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/effect_simulation.h"
#include "engine/fx/particle_system.h"

using namespace engine;

namespace {

// Sixty steps make a second, so frame counts below read as time: frame(30) is 0.5 s.
constexpr float kDt = 1.0f / 60.0f;

struct Particles : ::testing::Test {
    Engine engine;
    // Must stay below engine: members are initialised in the order of declaration, and this
    // reference is taken from it.
    World& world = engine.world();
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // A still, one-shot emitter with nothing but what a test sets.
    ParticleSystem& emitter(const char* name = "fx", bool playOnAwake = false) {
        SceneObject& o = world.createObject(name);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.looping = false;
        ps.duration = 1.0f;
        ps.emission.rateOverTime = 0.0f;
        // With no speed and a point shape, a particle is born at the emitter's own position and
        // rests there unless the test moves it.
        ps.startSpeed = 0.0f;
        // Longer than any test that leaves it alone runs, so there a count does not drop through
        // age.
        ps.startLifetime = 10.0f;
        ps.shape.shape = EmitterShape::Point;
        return ps;
    }
    std::vector<Particle> read(const ParticleSystem& ps) {
        // Four slots more than particleCount(), so that a getParticles() returning more than the
        // count would show in the size. The resize then cuts the vector to what was written.
        std::vector<Particle> out(ps.particleCount() + 4);
        out.resize(ps.getParticles(out.data(), static_cast<int>(out.size())));
        return out;
    }
};

} // namespace

TEST_F(Particles, BurstsEmitTheirCountOncePerCycle) {
    ParticleSystem& ps = emitter();
    // The fields read as time, count, cycles and interval: 30 at 0 s, then 5 at 0.5 s and 5 more
    // at 0.6 s, 40 in all.
    ps.emission.bursts = {{0.0f, 30}, {0.5f, 5, 2, 0.1f}};
    ps.play();
    frame();
    EXPECT_EQ(ps.particleCount(), 30);
    frame(29);  // to 0.5 s
    EXPECT_EQ(ps.particleCount(), 35);
    frame(6);   // the second cycle of the second burst at 0.6 s
    EXPECT_EQ(ps.particleCount(), 40);
    frame(60);  // the one-shot's cycle is over: no more
    EXPECT_EQ(ps.particleCount(), 40);
    EXPECT_FALSE(ps.isEmitting());

    ParticleSystem& loop = emitter("loop");
    loop.looping = true;
    loop.emission.bursts = {{0.0f, 3}};
    loop.play();
    frame(61);  // 1.0166 s: the burst fired at 0 and at 1
    EXPECT_EQ(loop.particleCount(), 6);
}

TEST_F(Particles, ReplacingTheFirstBurstAndReplayingAFinishedSystem) {
    ParticleSystem& ps = emitter();
    ps.startLifetime = 0.5f;
    // The list is still empty here, so setting index 0 also has to create the entry.
    ps.emission.setBurst(0, {0.0f, 12});
    ps.play();
    frame();
    EXPECT_EQ(ps.particleCount(), 12);
    // 71 frames are about 1.18 s, past both the 1 s cycle and the 0.5 s lifetime, so the system
    // finishes by itself without a stop().
    frame(70);
    EXPECT_FALSE(ps.isAlive());
    EXPECT_FALSE(ps.isPlaying());
    ps.emission.setBurst(0, {0.0f, 85});
    ps.play();
    // Alive as soon as it plays, before a step has run the new burst.
    EXPECT_TRUE(ps.isAlive());
    frame();
    EXPECT_EQ(ps.particleCount(), 85);
    // Index 2 lies past the end of a list of one, so the list grows to three and slot 1 is filled
    // in between.
    ps.emission.setBurst(2, {0.1f, 1});
    EXPECT_EQ(ps.emission.bursts.size(), 3u);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = emitter();
    ps.startLifetime = 0.5f;
    ps.emission.bursts = {{0.0f, 10}};
    ps.play();
    frame();  // born with the full 0.5 s
    frame(29);
    EXPECT_EQ(ps.particleCount(), 10);
    // After 29/60 s of ageing about 0.0167 s is left, a single frame's worth, so the next step
    // must remove all ten.
    EXPECT_NEAR(read(ps)[0].remainingLifetime, 0.5f - 29 * kDt, 1e-4f);
    EXPECT_TRUE(ps.isAlive());
    frame();  // 30 frames of 1/60 s
    EXPECT_EQ(ps.particleCount(), 0);
    frame(30);  // the cycle of 1 s runs out with nothing left
    EXPECT_FALSE(ps.isAlive());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, RateOverTimeAndTheCap) {
    ParticleSystem& ps = emitter();
    ps.looping = true;
    ps.emission.rateOverTime = 30.0f;
    ps.play();
    frame(60);
    // 30 a second for one second; the tolerance of one allows for the fraction of a particle
    // carried between frames.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // Spread over the frame: the particles of one frame are not all of the same age.
    ParticleSystem& dense = emitter("dense");
    dense.looping = true;
    dense.emission.rateOverTime = 600.0f;
    dense.maxParticles = 25;
    dense.play();
    frame();
    auto ps10 = read(dense);
    // 600 a second over 1/60 s is ten. The first in the list was born earliest in the frame, so it
    // has less life left than the last.
    ASSERT_EQ(ps10.size(), 10u);
    EXPECT_LT(ps10.front().remainingLifetime, ps10.back().remainingLifetime);
    frame(5);
    // Six frames would have made 60; emission stops at maxParticles.
    EXPECT_EQ(dense.particleCount(), 25);
}

TEST_F(Particles, GravityPullsDownTheWorldAxis) {
    ParticleSystem& ps = emitter();
    ps.gravityModifier = 1.0f;
    ps.simulationSpace = SimulationSpace::Local;
    // Turned 90 degrees about z, the emitter has its own down along world x, so a pull applied in
    // local axes would show in v.x and not in v.y.
    ps.transform().setEulerAngles({0, 0, 90});  // the emitter lies on its side
    ps.emit(1);
    frame(60);
    Particle p = read(ps)[0];
    // The 3×3 part turns the velocity without adding the emitter's position, which must only enter
    // into points.
    Vec3 v = glm::mat3(ps.simulationToWorld()) * p.velocity;
    Vec3 at = ps.transform().transformPoint(p.position);
    EXPECT_NEAR(v.y, -9.81f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    // Sixty steps miss the exact 4.905 by about 0.082, whether position or velocity is updated
    // first, which is why the tolerance is 0.1.
    EXPECT_NEAR(at.y, -9.81f / 2, 0.1f);  // stepped, so within a frame's worth of the exact fall
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    ParticleSystem& local = emitter("local");
    ParticleSystem& worldly = emitter("world");
    worldly.simulationSpace = SimulationSpace::World;
    local.emit(1);
    worldly.emit(1);
    frame();
    local.transform().setPosition({5, 0, 0});
    worldly.transform().setPosition({5, 0, 0});
    frame();
    // Stored positions are in each system's own simulation space; its matrix brings both to world
    // space, where they can be compared.
    Vec3 l = Vec3(local.simulationToWorld() * Vec4(read(local)[0].position, 1));
    Vec3 w = Vec3(worldly.simulationToWorld() * Vec4(read(worldly)[0].position, 1));
    EXPECT_NEAR(l.x, 5.0f, 1e-5f);
    EXPECT_NEAR(w.x, 0.0f, 1e-5f);
    // Emitted after the move, a world particle starts where the emitter is now.
    worldly.emit(1);
    EXPECT_NEAR(read(worldly)[1].position.x, 5.0f, 1e-5f);
}

TEST_F(Particles, WorldSpaceEmissionFillsTheGapOfAMovingEmitter) {
    ParticleSystem& ps = emitter();
    ps.simulationSpace = SimulationSpace::World;
    ps.looping = true;
    ps.emission.rateOverTime = 600.0f;  // ten a frame
    ps.play();
    frame();
    // The first frame lets the system record the emitter at the origin. clear() drops that frame's
    // ten particles but does not stop emission, so what is read later comes from the moving frame
    // alone.
    ps.clear();
    ps.transform().setPosition({1, 0, 0});
    frame();
    auto p = read(ps);
    ASSERT_EQ(p.size(), 10u);
    float lo = 1.0f, hi = 0.0f;
    for (auto& q : p) {
        lo = std::min(lo, q.position.x);
        hi = std::max(hi, q.position.x);
    }
    // The emitter crossed one unit in the frame, so ten births lie a tenth apart, from 0.1 to 1.0.
    // Without the spreading all ten would sit at 1.0.
    EXPECT_NEAR(lo, 0.1f, 1e-4f);
    EXPECT_NEAR(hi, 1.0f, 1e-4f);
}

TEST_F(Particles, GetAndSetParticlesRoundTrip) {
    ParticleSystem& ps = emitter();
    ps.maxParticles = 8;
    ps.emission.bursts = {{0.0f, 5}};
    ps.play();
    frame();
    std::vector<Particle> buffer(1000);
    int n = ps.getParticles(buffer.data(), 1000);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(ps.getParticles(buffer.data(), 2), 2);  // never more than the buffer holds
    for (int i = 0; i < n; ++i) buffer[i].position = {float(i), 2, 3};
    buffer[4].remainingLifetime = 0.0f;  // written dead
    ps.setParticles(buffer.data(), n);
    auto back = read(ps);
    // The dead particle is taken in as given and still counted; the next step removes it, which
    // brings 5 down to 4.
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[3].position, Vec3(3, 2, 3));
    frame();
    EXPECT_EQ(ps.particleCount(), 4);
    ps.setParticles(buffer.data(), 1000);  // more than maxParticles
    EXPECT_EQ(ps.particleCount(), 8);
    // A null buffer means no particles, whatever count comes with it, so the system is emptied.
    ps.setParticles(nullptr, 3);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, ColourAndSizeOverLifetime) {
    ParticleSystem& ps = emitter();
    ps.startLifetime = 1.0f;
    ps.startSize = 2.0f;
    ps.startColor = Color32{255, 128, 0, 255};
    ps.colorOverLifetime.enabled = true;
    // Colour keys run from white to blue, alpha keys from 255 to 0. Half way that gives (128, 128,
    // 255) with alpha 128, multiplied by the start colour: green is 128 × 128 / 255, about 64, and
    // a zero blue stays zero.
    ps.colorOverLifetime.color = Gradient{{{0.0f, {255, 255, 255, 255}}, {1.0f, {0, 0, 255, 255}}},
                                          {{0.0f, 255}, {1.0f, 0}}};
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = Curve::linear(1.0f, 0.0f);
    ps.emit(1);
    frame(30);
    Particle p = read(ps)[0];
    // The curve scales the start size: 2.0 × 0.5 at half the lifetime.
    EXPECT_NEAR(p.currentSize, 1.0f, 0.01f);
    EXPECT_NEAR(p.currentColor.a, 128, 2);
    EXPECT_NEAR(p.currentColor.r, 128, 2);  // 255 × a half-way red of 128
    EXPECT_NEAR(p.currentColor.g, 64, 2);
    EXPECT_EQ(p.currentColor.b, 0);
}

TEST_F(Particles, StopWithAndWithoutClearing) {
    ParticleSystem& ps = emitter();
    ps.looping = true;
    ps.emission.rateOverTime = 60.0f;
    ps.play();
    frame(10);
    int n = ps.particleCount();
    // A plain stop() only ends emission: isPlaying() turns false at once, while isAlive() stays
    // true as long as particles remain.
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    frame(10);
    EXPECT_EQ(ps.particleCount(), n);  // no new ones, the old ones live on
    EXPECT_TRUE(ps.isAlive());
    ps.stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, PlayOnAwakeAndDeactivation) {
    ParticleSystem& ps = emitter("awake", true);
    ps.looping = true;
    ps.emission.rateOverTime = 60.0f;
    frame(5);
    EXPECT_GT(ps.particleCount(), 0);
    ps.sceneObject().setActive(false);
    // Checked before a step: setActive(false) itself clears the particles, and setActive(true)
    // below itself starts play again.
    EXPECT_EQ(ps.particleCount(), 0);
    frame(5);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.sceneObject().setActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, ControlReachesChildSystems) {
    ParticleSystem& parent = emitter("parent");
    SceneObject& childObject = world.createObject("child", &parent.transform());
    auto& child = childObject.addComponent<ParticleSystem>();
    child.playOnAwake = false;
    child.looping = false;
    child.emission.rateOverTime = 0.0f;
    child.emission.bursts = {{0.0f, 4}};
    // The parent has nothing to emit; its play() must start the child too.
    parent.play();
    frame();
    EXPECT_EQ(child.particleCount(), 4);
    frame(60);  // the parent's own one-second cycle has run out; the child's particles live 5 s
    EXPECT_TRUE(parent.isAlive());
    // isAlive() takes the children into account by default; passing false asks about this system
    // alone.
    EXPECT_FALSE(parent.isAlive(false));
    parent.clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(Particles, ShapesPlaceAndAimParticles) {
    struct Case {
        EmitterShape shape;
        float radius, angle, thickness;
    };
    for (Case c : {Case{EmitterShape::Sphere, 2.0f, 0, 1.0f}, Case{EmitterShape::Sphere, 2.0f, 0, 0.0f},
                   Case{EmitterShape::Hemisphere, 1.0f, 0, 1.0f}, Case{EmitterShape::Cone, 0.5f, 30.0f, 1.0f},
                   Case{EmitterShape::Point, 1.0f, 0, 1.0f}}) {
        ParticleSystem& ps = emitter();
        ps.shape.shape = c.shape;
        ps.shape.radius = c.radius;
        ps.shape.angle = c.angle;
        ps.shape.radiusThickness = c.thickness;
        // The fixture's zero speed would make normalize() below divide by zero.
        ps.startSpeed = 1.0f;
        ps.emit(300);
        // Read without a step, so positions and velocities are still those given at birth.
        for (const Particle& p : read(ps)) {
            float r = glm::length(p.position);
            Vec3 dir = glm::normalize(p.velocity);
            switch (c.shape) {
            case EmitterShape::Sphere:
                ASSERT_LE(r, c.radius + 1e-4f);
                if (c.thickness == 0.0f) {
                    ASSERT_NEAR(r, c.radius, 1e-4f);
                }
                ASSERT_NEAR(glm::dot(dir, p.position / r), 1.0f, 1e-4f);  // outwards
                break;
            case EmitterShape::Hemisphere:
                ASSERT_GE(p.position.z, 0.0f);
                ASSERT_GE(dir.z, 0.0f);
                break;
            case EmitterShape::Cone:
                ASSERT_NEAR(p.position.z, 0.0f, 1e-6f);
                ASSERT_LE(r, c.radius + 1e-4f);
                // Rounding can push dir.z slightly above 1, where acos gives NaN and the
                // comparison fails, hence the min.
                ASSERT_LE(std::acos(std::min(1.0f, dir.z)), glm::radians(c.angle) + 1e-4f);
                break;
            case EmitterShape::Point:
                ASSERT_EQ(p.position, Vec3(0));
                ASSERT_NEAR(dir.z, 1.0f, 1e-6f);
                break;
            }
        }
        // Each case starts with a new emitter, so the old one is removed from the world first.
        world.destroyImmediate(ps.sceneObject());
    }
}

// Only systems with work are stepped: every way of giving an idle or paused system work again
// must bring it back into the step.
TEST_F(Particles, IdleAndPausedSystemsComeBackWhenGivenWork) {
    ParticleSystem& ps = emitter();
    ps.startLifetime = 1.0f;
    // Gives the lifetime left, not the time lived. at(0) throws when there is no particle, which
    // fails the test instead of reading past the end.
    auto age = [&] { return read(ps).at(0).remainingLifetime; };
    ps.emit(1);  // emitted while stopped
    frame();
    // Made by emit() before the step, the particle ages through all of it, unlike one from a
    // burst, which is born during the step.
    EXPECT_NEAR(age(), 1.0f - kDt, 1e-5f);
    frame(70);  // dead, and the system idle
    ASSERT_EQ(ps.particleCount(), 0);
    Particle p;
    p.remainingLifetime = p.startLifetime = 1.0f;
    ps.setParticles(&p, 1);
    frame();
    EXPECT_NEAR(age(), 1.0f - kDt, 1e-5f);
    ps.pause();
    frame(5);
    EXPECT_NEAR(age(), 1.0f - kDt, 1e-5f);  // held while paused
    ps.play();                              // ... goes on from there
    frame();
    EXPECT_NEAR(age(), 1.0f - 2 * kDt, 1e-5f);
    ps.pause();
    frame();
    ps.stop();  // a stopped system's particles fly on
    frame();
    // Three steps count: those after setParticles(), play() and stop(). The six taken while paused
    // do not.
    EXPECT_NEAR(age(), 1.0f - 3 * kDt, 1e-5f);
}

// Systems draw from the one random source in the order they came into the world, whichever
// was played first.
TEST_F(Particles, SystemsDrawInTheOrderTheyCameIntoTheWorld) {
    auto run = [](bool firstPlaysFirst) {
        Engine e;
        e.random().seed(5);
        std::vector<ParticleSystem*> systems;
        for (const char* name : {"a", "b"}) {
            auto& ps = e.world().createObject(name).addComponent<ParticleSystem>();
            ps.playOnAwake = false;
            ps.looping = false;
            ps.emission.rateOverTime = 0.0f;
            ps.emission.bursts = {{0.0f, 3}};
            ps.startSpeed = RandomRange(1.0f, 4.0f);
            ps.stop(true, StopBehavior::StopEmittingAndClear);  // it played on awake
            systems.push_back(&ps);
        }
        // A step with both stopped and empty, so that the play() calls below are what bring them
        // back into the stepping, in either order.
        e.step(kDt);
        if (firstPlaysFirst) {
            systems[0]->play();
            systems[1]->play();
        } else {
            systems[1]->play();
            systems[0]->play();
        }
        e.step(kDt);
        std::vector<Particle> out(3);
        systems[0]->getParticles(out.data(), 3);
        // The speed is drawn at random, so if draws followed the order of play, system "a" would
        // get other numbers when "b" plays first.
        return out[0].velocity;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(Particles, SeededRunsReplayExactly) {
    auto run = [](std::uint32_t seed) {
        Engine e;
        e.random().seed(seed);
        auto& ps = e.world().createObject("fx").addComponent<ParticleSystem>();
        ps.shape.shape = EmitterShape::Cone;
        ps.startSpeed = RandomRange(1.0f, 4.0f);
        ps.startLifetime = RandomRange(0.5f, 2.0f);
        // Nothing calls play(): the default playOnAwake starts the system, and 30 steps give it
        // half a second to emit.
        for (int i = 0; i < 30; ++i) e.step(kDt);
        std::vector<Particle> out(ps.particleCount());
        ps.getParticles(out.data(), static_cast<int>(out.size()));
        std::vector<float> flat;
        for (auto& p : out) flat.insert(flat.end(), {p.position.x, p.position.y, p.position.z, p.remainingLifetime});
        return flat;
    };
    auto a = run(42), b = run(42), c = run(43);
    // Two empty runs would be equal as well and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Curves, EvaluateBetweenAndBeyondKeys) {
    Curve c{{{0.2f, 1.0f}, {0.6f, 3.0f}, {1.0f, 0.0f}}};
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 1.0f);
    // Half way between keys the values are averaged, (1 + 3) / 2 = 2 and then (3 + 0) / 2 = 1.5;
    // outside the keys the nearest end value holds.
    EXPECT_FLOAT_EQ(c.evaluate(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.8f), 1.5f);
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 0.0f);
    // With no keys a curve gives 1 and a gradient opaque white, which change nothing when
    // multiplied in.
    EXPECT_FLOAT_EQ(Curve{}.evaluate(0.5f), 1.0f);
    Gradient g = Gradient::fade({0, 0, 0, 255}, {200, 100, 50, 0});
    // Alpha is 127.5 half way and rounds up to 128.
    EXPECT_EQ(g.evaluate(0.5f), (Color32{100, 50, 25, 128}));
    EXPECT_EQ(Gradient{}.evaluate(0.3f), (Color32{255, 255, 255, 255}));
}
