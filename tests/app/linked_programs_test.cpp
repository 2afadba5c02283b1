// The renderer's path for contexts without separable programs or base instances (WebGL 2) draws
// what the desktop path draws: the same run shot both ways gives the same pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/display.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

struct Shot {
    testsupport::Picture picture;
    std::string log;
};

Shot shoot(bool linked, const std::vector<std::string>& args, double at) {
    testsupport::TempFolder dir;
    const std::string shot = (dir.path() / "shot.png").string();
    std::vector<std::string> all = args;
    for (const std::string& a : {std::string("--seed"), std::string("7"), std::string("--data-dir"), dir.path().string(),
                                 std::string("--screenshot"), shot, std::string("--at"), std::to_string(at)})
        all.push_back(a);
    // Mesa can hide what the linked path does without, as WebGL 2 lacks it.
    if (linked) {
        ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        ::setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_separate_shader_objects -GL_ARB_base_instance", 1);
    }
    auto r = testsupport::run(ROLVEX_BINARY, all);
    ::unsetenv("MESA_GL_VERSION_OVERRIDE");
    ::unsetenv("MESA_EXTENSION_OVERRIDE");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ostringstream log;
    log << std::ifstream(dir.path() / "rolvex.log").rdbuf();
    return {testsupport::readPicture(shot), log.str()};
}

// Pixels whose channels differ by more than a rounding step.
int differingPixels(const testsupport::Picture& a, const testsupport::Picture& b) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > 2) {
                ++n;
                break;
            }
    return n;
}

} // namespace

TEST(LinkedPrograms, DrawTheSameFramesAsSeparableOnes) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    // A roll (meshes in instanced batches, shadows, trail) and a home screen (the UI's stages).
    const struct {
        const char* what;
        std::vector<std::string> args;
        double at;
    } cases[] = {
        {"mid-roll", {"--scene", "Level3Scene", "--preview", "--input", ""}, 1.5},
        {"home screen", {"--scene", "Level3Scene"}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        testsupport::TempFolder scripts;
        if (args.back().empty()) {
            args.back() = (scripts.path() / "hold.txt").string();
            std::ofstream(args.back()) << "0.1 down\n";
        }
        Shot separable = shoot(false, args, c.at);
        Shot linked = shoot(true, args, c.at);
        EXPECT_NE(linked.log.find("Renderer: linked programs, instance pointers moved per draw"), std::string::npos)
            << linked.log;
        EXPECT_EQ(separable.log.find("Renderer: linked programs"), std::string::npos) << separable.log;
        ASSERT_EQ(separable.picture.width, linked.picture.width);
        ASSERT_EQ(separable.picture.height, linked.picture.height);
        ASSERT_GT(separable.picture.width, 0);
        EXPECT_EQ(differingPixels(separable.picture, linked.picture), 0);
    }
}
