// When the sky may be a clear instead of the dome: only where the dome shows one colour.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/gl_sky_pass.h"
#include "engine/render/render_list.h"

namespace engine {
namespace {

FrameBlock lookOf(Vec3 lightDir) {
    FrameBlock f{};
    f.lightDir = Vec4(glm::normalize(lightDir), 0.0f);
    f.lightColor = Vec4(0.62f, 0.6f, 0.56f, 1.0f);
    f.skyHorizon = Vec4(0.9f, 0.95f, 1.0f, 1.0f);
    f.skyBottom = Vec4(0.5f, 0.7f, 0.4f, 1.0f);
    return f;
}

float sineOf(float degrees) { return std::sin(glm::radians(degrees)); }

TEST(SkyTest, FlatOnlyBelowTheGradientAndAwayFromTheSunsGlint) {
    const FrameBlock noon = lookOf(Vec3(-0.35f, -0.8f, 0.45f));
    auto flat = GlSkyPass::flatColor(noon, sineOf(-35.0f));
    ASSERT_TRUE(flat.has_value()) << "a view looking down sees the bottom colour alone";
    EXPECT_EQ(*flat, Vec3(noon.skyBottom));

    EXPECT_FALSE(GlSkyPass::flatColor(noon, sineOf(-15.0f))) << "the gradient towards the horizon shows";
    EXPECT_FALSE(GlSkyPass::flatColor(noon, 1.0f));
    // Just under the lowest ring of the gradient, the faces above it still show between its
    // vertices.
    EXPECT_FALSE(GlSkyPass::flatColor(noon, sineOf(-20.05f)));

    // Light from under the horizon glints on the dome's lower rings.
    const FrameBlock lowSun = lookOf(Vec3(0.0f, 0.6f, 1.0f));
    EXPECT_FALSE(GlSkyPass::flatColor(lowSun, sineOf(-35.0f)));
}

} // namespace
} // namespace engine
