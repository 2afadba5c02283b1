// The game's screens as a player sees them: the real binary in a window under X, from a fresh
// data folder through the consent screen to the home screen, in three scripts and two window
// shapes; the screenshots' features are checked, not their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/display.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

using engine::Vec3;

bool isGreen(const Vec3& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
bool isGold(const Vec3& c) { return c.r > 0.8f && c.g > 0.55f && c.b < 0.4f; }
bool isOrange(const Vec3& c) { return c.r > 0.85f && c.g > 0.35f && c.g < 0.7f && c.b < 0.3f; }
bool isBlue(const Vec3& c) { return c.b > 0.8f && c.r < 0.45f; }
bool isInk(const Vec3& c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.5f; }
// A button that cannot be pressed: grey, neither dark nor the pale page.
bool isGrey(const Vec3& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12f && c.g > 0.4f && c.g < 0.8f;
}

// Share of the pixels of a block (fractions of the picture) that pass `test`.
template <class Test> float share(const testsupport::Picture& pic, float x0, float y0, float x1, float y1, Test test) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * pic.height); y < static_cast<int>(y1 * pic.height); y += 2)
        for (int x = static_cast<int>(x0 * pic.width); x < static_cast<int>(x1 * pic.width); x += 2, ++all)
            if (test(pic.at(x, y))) ++hit;
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
}

testsupport::Picture shoot(const testsupport::TempFolder& dir, const std::string& lang, const std::string& script,
                           double at, const std::string& window = "720x1280") {
    std::ofstream(dir.path() / "input.txt") << script;
    std::string shot = (dir.path() / ("shot_" + lang + ".png")).string();
    auto r = testsupport::run(ROLVEX_BINARY, {"--seed", "3", "--lang", lang, "--window", window, "--data-dir",
                                              dir.path().string(), "--input", (dir.path() / "input.txt").string(),
                                              "--screenshot", shot, "--at", std::to_string(at)});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return testsupport::readPicture(shot);
}

} // namespace

TEST(ScreensScreenshot, AFreshStartAsksForConsentInThePlayersScript) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    for (const std::string lang : {"en", "th", "zh-Hans"}) {
        SCOPED_TRACE(lang);
        testsupport::TempFolder dir;
        testsupport::Picture pic = shoot(dir, lang, "", 1.5);
        ASSERT_EQ(pic.width, 720);
        // A pale page over the level, the shield badge at the top, the OK button (grey, not a
        // darker green, until the tick is set) at the bottom.
        Vec3 page = pic.mean(0.0f, 0.3f, 0.04f, 0.7f);
        EXPECT_GT(std::min({page.r, page.g, page.b}), 0.85f);
        EXPECT_GT(share(pic, 0.45f, 0.05f, 0.55f, 0.11f, isBlue), 0.25f) << "no badge";
        EXPECT_GT(share(pic, 0.3f, 0.86f, 0.7f, 0.90f, isGrey), 0.5f) << "no greyed OK button";
        EXPECT_LT(share(pic, 0.3f, 0.86f, 0.7f, 0.90f, isGreen), 0.05f) << "an OK that looks pressable";
        // Text in every band: title, body, the tick's label; a missing face would leave them blank.
        EXPECT_GT(share(pic, 0.1f, 0.15f, 0.9f, 0.19f, isInk), 0.03f) << "no title";
        EXPECT_GT(share(pic, 0.05f, 0.22f, 0.95f, 0.45f, isInk), 0.03f) << "no body";
        EXPECT_GT(share(pic, 0.25f, 0.74f, 0.8f, 0.80f, isInk), 0.03f) << "no label by the tick";
    }
}

TEST(ScreensScreenshot, TheHomeScreenKeepsItsCornersOnTallAndNarrowWindows) {
    if (!testsupport::hasDisplay()) GTEST_SKIP() << "no X display";
    const std::string accept = "1.0 tap AcceptButton\n1.5 tap OkButton\n";
    // The title pill's band: the narrow window scales the layout down from the top.
    struct {
        std::string window;
        float titleTop, titleBottom;
    } cases[] = {{"720x1280", 0.27f, 0.33f}, {"540x1200", 0.22f, 0.26f}};
    for (const auto& [window, titleTop, titleBottom] : cases) {
        SCOPED_TRACE(window);
        testsupport::TempFolder dir;
        testsupport::Picture pic = shoot(dir, "en", accept, 3.5, window);
        ASSERT_GT(pic.width, 0);
        EXPECT_GT(share(pic, 0.0f, 0.2f, 0.1f, 0.8f, isGreen), 0.5f) << "the lawn behind the screen";
        // The coin counter's coin in the top right corner, the settings gear's blue in the top
        // left, the title pill below them, the shop button in the bottom right: all on screen.
        EXPECT_GT(share(pic, 0.55f, 0.0f, 1.0f, 0.12f, isGold), 0.03f) << "no coin counter";
        EXPECT_GT(share(pic, 0.0f, 0.0f, 0.25f, 0.12f, isBlue), 0.1f) << "no settings button";
        EXPECT_GT(share(pic, 0.3f, titleTop, 0.7f, titleBottom, isBlue), 0.3f) << "no level title";
        EXPECT_GT(share(pic, 0.75f, 0.85f, 1.0f, 1.0f, isOrange), 0.1f) << "no shop button";
    }
}
