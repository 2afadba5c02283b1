// The draw list without GL: what a camera keeps, how it batches and in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh_builders.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/render_list.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kOtherLayer = 9;

class RenderListTest : public ::testing::Test {
protected:
    RenderListTest() {
        SceneObject& cam = world().createObject("Camera");
        camera = &cam.addComponent<Camera>();
        camera->cullingMask = kAllLayers & ~layerBit(kOtherLayer);
        opaque->color = {200, 40, 40, 255};
        glass->transparent = true;
    }

    World& world() { return engine.world(); }

    SceneObject& place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at, int layer = 0) {
        SceneObject& o = world().createObject("Thing");
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.addComponent<MeshFilter>(std::move(mesh));
        o.addComponent<MeshRenderer>(std::vector<std::shared_ptr<Material>>{std::move(m)});
        return o;
    }

    const RenderView& build() {
        list.collect(world());
        list.buildView(*camera, 9.0f / 16.0f);
        return list.view();
    }

    Engine engine;
    Camera* camera = nullptr;
    RenderList list;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(makeBox(Vec3(0.5f)));
    std::shared_ptr<Mesh> ball = std::make_shared<Mesh>(makeUvSphere(0.5f, 8, 6));
    std::shared_ptr<Material> opaque = std::make_shared<Material>();
    std::shared_ptr<Material> other = std::make_shared<Material>();
    std::shared_ptr<Material> glass = std::make_shared<Material>();
};

// Off-screen things and things on layers the camera leaves out never reach a batch; copies of
// one mesh in one material share a call, nearest copy first, and the calls go front to back.
TEST_F(RenderListTest, CullsThenBatchesCopiesAndOrdersCallsFrontToBack) {
    place(box, opaque, Vec3(0, 0, 9));
    place(box, opaque, Vec3(0.5f, 0, 4));
    place(box, other, Vec3(0, 0, 6));       // same mesh, another material: its own call
    place(ball, opaque, Vec3(0, 0, 2));
    place(box, opaque, Vec3(0, 0, -5));     // behind the camera
    place(box, opaque, Vec3(40, 0, 5));     // far off to the side
    place(box, opaque, Vec3(0, 0, 3), kOtherLayer);

    const RenderView& v = build();
    EXPECT_EQ(v.meshesCulled, 2);
    EXPECT_EQ(v.meshesDrawn, 4);
    ASSERT_EQ(v.opaque.size(), 3u);
    EXPECT_EQ(v.opaque[0].mesh, ball.get());
    EXPECT_EQ(v.opaque[1].mesh, box.get());
    EXPECT_EQ(v.opaque[1].material, opaque.get());
    EXPECT_EQ(v.opaque[1].count, 2u);
    EXPECT_FLOAT_EQ(v.opaque[1].depth, 4.0f);
    EXPECT_EQ(v.opaque[2].material, other.get());
    // The batch's instances are its copies, nearest first.
    const MeshBatch& pair = v.opaque[1];
    EXPECT_FLOAT_EQ(v.instances[pair.firstInstance].model[3].z, 4.0f);
    EXPECT_FLOAT_EQ(v.instances[pair.firstInstance + 1].model[3].z, 9.0f);
}

// Models give every part a material of its own: copies whose materials look the same still share
// a call, and any difference the mesh pass sends splits them. The ground's queue puts it after
// what stands on it, however near.
TEST_F(RenderListTest, CopiesThatLookTheSameShareACallAndTheGroundGoesLast) {
    auto twin = std::make_shared<Material>(*opaque);
    twin->name = "another name, the same look";
    auto glowing = std::make_shared<Material>(*opaque);
    glowing->emission = {20, 20, 20, 255};
    auto striped = std::make_shared<Material>(*opaque);
    striped->texture.kind = TextureKind::Stripes;
    auto ground = std::make_shared<Material>(*opaque);
    ground->queue = 1;
    place(box, opaque, Vec3(0, 0, 6));
    place(box, twin, Vec3(0, 0, 8));
    place(box, glowing, Vec3(0, 0, 7));
    place(box, striped, Vec3(0, 0, 9));
    place(ball, ground, Vec3(0, 0, 2));

    const RenderView& v = build();
    ASSERT_EQ(v.opaque.size(), 4u);
    EXPECT_EQ(v.opaque[0].count, 2u);
    EXPECT_FLOAT_EQ(v.opaque[0].depth, 6.0f);
    EXPECT_EQ(v.opaque[1].material, glowing.get());
    EXPECT_EQ(v.opaque[2].material, striped.get());
    EXPECT_EQ(v.opaque[3].material, ground.get());
}

// A mesh too big to cull whole (a road along the course) is culled in stretches: only those
// in front of the camera are drawn, each as its own range of the indices.
TEST_F(RenderListTest, BigMeshIsCulledInStretches) {
    camera->farClip = 100.0f;
    auto road = std::make_shared<Mesh>(makePlane(Vec2(4, 1000), 4, 1000));  // 8,000 triangles
    place(road, opaque, Vec3(0, -1, 0));

    const RenderView& v = build();
    ASSERT_FALSE(v.opaque.empty());
    std::size_t drawn = 0;
    for (const MeshBatch& b : v.opaque) {
        ASSERT_EQ(b.mesh, road.get());
        EXPECT_GT(b.indexCount, 0u);
        EXPECT_LE(b.firstIndex + b.indexCount, road->triangles().size());
        drawn += b.indexCount / 3;
    }
    // 100 units of 1,000 ahead of the camera, give or take a stretch at each end.
    EXPECT_LT(drawn, 8000u / 10 + 2 * RenderList::kChunkTriangles);
    EXPECT_GE(drawn, 8000u / 10);
    EXPECT_GT(v.meshesCulled, 0);
}

// Transparent meshes and particle systems interleave back to front; each particle system is a
// run of the view's sprites after the blob shadows, and shadows on hidden layers are left out.
TEST_F(RenderListTest, TransparentThingsGoBackToFrontAfterTheShadows) {
    place(box, glass, Vec3(0, 0, 5));
    place(box, glass, Vec3(0, 0, 12));
    SceneObject& fountain = world().createObject("Fountain");
    fountain.transform().setPosition(Vec3(0, 0, 8));
    ParticleSystem& ps = fountain.addComponent<ParticleSystem>();
    ps.emission.rateOverTime = 0.0f;
    ps.startSize = RandomRange(0.2f, 0.2f);
    ps.emit(7);
    place(ball, opaque, Vec3(1, 0, 6)).addComponent<BlobShadow>().radius = 0.4f;
    place(ball, opaque, Vec3(-1, 0, 6), kOtherLayer).addComponent<BlobShadow>().radius = 0.4f;

    const RenderView& v = build();
    ASSERT_EQ(v.transparent.size(), 3u);
    EXPECT_EQ(v.transparent[0].kind, TransparentItem::Kind::Mesh);
    EXPECT_FLOAT_EQ(v.transparent[0].depth, 12.0f);
    EXPECT_EQ(v.transparent[1].kind, TransparentItem::Kind::Particles);
    EXPECT_EQ(v.transparent[2].kind, TransparentItem::Kind::Mesh);
    EXPECT_FLOAT_EQ(v.transparentMeshes[v.transparent[2].index].depth, 5.0f);
    EXPECT_EQ(v.shadowCount, 1u);
    const DrawRun& run = v.particleRuns[v.transparent[1].index];
    EXPECT_EQ(run.first, v.shadowCount);
    EXPECT_EQ(run.count, 7u);
    EXPECT_EQ(v.sprites.size(), 8u);
    EXPECT_EQ(v.particles, 7);
}

// The highest direction a view sees, against the highest of a dense grid of its pixels' rays:
// looking down (the top corners are higher than the top edge's middle), level, up past the
// zenith, straight down, turned and rolled.
TEST_F(RenderListTest, HighestDirectionSeenMatchesThePixelsRays) {
    struct Case {
        Vec3 euler;
        float aspect;
    };
    const Case cases[] = {{{65, 0, 0}, 9.0f / 16.0f}, {{0, 0, 0}, 9.0f / 16.0f}, {{-80, 0, 0}, 9.0f / 16.0f},
                          {{90, 0, 0}, 9.0f / 16.0f}, {{30, 40, 25}, 16.0f / 9.0f}, {{50, -120, -60}, 1.0f}};
    for (const Case& c : cases) {
        camera->transform().setEulerAngles(c.euler);
        list.collect(world());
        list.buildView(*camera, c.aspect);
        const Vec2 screen(100.0f * c.aspect, 100.0f);
        float sampled = -1.0f;
        for (int i = 0; i <= 100; ++i)
            for (int j = 0; j <= 100; ++j)
                sampled = std::max(sampled, camera->screenPointToRay(Vec2(screen.x * i / 100.0f, j), screen).direction.y);
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        EXPECT_GE(list.view().highestSine, sampled - 1e-4f);
        EXPECT_LE(list.view().highestSine, sampled + 2e-3f);
    }
}

} // namespace
} // namespace engine
