/*
 * Builds buttons, a coin counter, a check mark row, a safe area and labels on a bare screen,
 * drives them with simulated mouse presses and stepped frames, and reads back positions, colours,
 * click counts and font sizes. A second fixture instantiates whole screen templates and compares
 * the screen rectangles of their named parts. Layout, tints and font sizes settle over engine
 * steps, so a test steps between a change and its measurement. One test replaces the text
 * rasterizer with a formula, so its expected sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/templates/screen_kit.h"
#include "content/templates/template_names.h"
#include "content/templates/template_test_world.h"
#include "game/screens/screens.h"
#include "engine/animation/animator.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/safe_area_fitter.h"
#include "framework/views/ui_view.h"
#include "game/model/game_constants.h"

namespace kit = content::templates::kit;
using engine::SafeAreaFitter;

namespace {

struct PlainView : GameFramework::Views::UIView {
    void refreshPresentation(std::shared_ptr<GameFramework::Views::UIViewData>,
                             std::shared_ptr<GameFramework::Views::UIViewCallback>) override {}
};

// Members initialise in the order they are declared: world refers into engine and root is created
// in that world, so reordering them would use an engine or a world before it exists.
struct ScreenKit : ::testing::Test {
    engine::Engine engine;
    engine::World& world = engine.world();
    engine::SceneObject& root = world.createObject("Screen");

    ScreenKit() {
        engine.input().setScreenSize({720, 1280});
        kit::screen<PlainView>(root, false);
    }
    // A sixtieth of a second a step, so the loops of ten frames below cover about 0.17 s.
    void frame() { engine.step(1.0f / 60.0f); }
    // Presses at a position in screen pixels and steps once, so the UI has handled the press when
    // the caller looks. The button stays held until up(), which lets a test inspect the state in
    // between.
    void down(engine::Vec2 at) {
        engine.input().press(engine::Input::kMouse, at);
        frame();
    }
    void up() {
        engine.input().release(engine::Input::kMouse);
        frame();
    }
    static engine::Vec2 centre(engine::SceneObject& o) { return o.getComponent<engine::RectTransform>()->frame().center(); }
};

} // namespace

TEST_F(ScreenKit, AButtonSinksWhileHeldClicksOnReleaseAndComesBackUp) {
    kit::ButtonParts b = kit::button(root, "PlayButton", {kit::kCenter, {0, 0}, {400, 140}}, kit::kGreen,
                                     engine::UiIcon::Play, 52);
    ASSERT_NE(b.label, nullptr);
    ASSERT_NE(b.icon, nullptr);
    int clicks = 0;
    b.button.onClick.addListener([&] { ++clicks; });
    frame();
    // Y grows upwards, so a sunk face has a smaller y than this resting value.
    float raised = centre(b.face.sceneObject()).y;

    down(centre(b.button.sceneObject()));
    EXPECT_LT(centre(b.face.sceneObject()).y, raised) << "the face sinks onto its lip while held";
    EXPECT_EQ(clicks, 0);
    up();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(centre(b.face.sceneObject()).y, raised);

    // Hidden while held (the screen closes under the finger): it comes back up, once.
    down(centre(b.button.sceneObject()));
    // The button goes away before the finger lifts, so an ordinary release cannot be relied on to
    // raise the face. Comparing with the exact resting height below catches a face left sunk as
    // well as one lifted twice.
    b.button.sceneObject().setActive(false);
    b.button.sceneObject().setActive(true);
    up();
    frame();
    EXPECT_FLOAT_EQ(centre(b.face.sceneObject()).y, raised);

    // Not interactable: neither a click nor a sunk face.
    int before = clicks;
    b.button.setInteractable(false);
    down(centre(b.button.sceneObject()));
    EXPECT_FLOAT_EQ(centre(b.face.sceneObject()).y, raised);
    up();
    EXPECT_EQ(clicks, before);
}

// What a player sees of a graphic: its colour under the tint its button gives it.
float saturation(const engine::Image& image) {
    // The gap between the largest and smallest channel: (0.2, 0.8, 0.3) gives 0.6 and any grey
    // gives 0. Alpha does not count, so even an invisible image can score high.
    engine::Vec4 c = image.color * image.tint();
    return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
}

TEST_F(ScreenKit, AButtonThatCannotBePressedTurnsGreyAndGetsItsColourBack) {
    kit::ButtonParts ok = kit::button(root, "OkButton", {kit::kCenter, {0, 0}, {400, 140}}, kit::kGreen,
                                      engine::UiIcon::Check, 52);
    kit::ButtonParts text = kit::button(root, "LaterButton", {kit::kCenter, {0, -300}, {300, 90}},
                                        {1.0f, 1.0f, 1.0f, 0.0f}, engine::UiIcon::None, 40);
    frame();
    // The assertion after this gives the later check its meaning: had the green started out nearly
    // grey, falling below 0.1 would prove nothing.
    const float green = saturation(ok.face);
    ASSERT_GT(green, 0.3f);

    ok.button.setInteractable(false);
    text.button.setInteractable(false);
    for (int i = 0; i < 10; ++i) frame();  // past the tint's fade
    EXPECT_LT(saturation(ok.face), 0.1f) << "a darker green still looks pressable";
    EXPECT_LT(saturation(*ok.button.lip), 0.1f);
    // The face was created with alpha 0 and has to keep exactly that, because greying it with an
    // opaque colour would make a pill appear behind the text.
    EXPECT_EQ(text.face.color.w, 0.0f) << "a text button grows no grey pill";

    ok.button.setInteractable(true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(saturation(ok.face), green);
    EXPECT_EQ(ok.face.color, kit::kGreen);
}

// A text button (no face to see): its text and icon darken while held, and come back.
TEST_F(ScreenKit, ATextButtonDarkensItsTextAndIconWhileHeld) {
    kit::ButtonParts restart = kit::button(root, "RestartButton", {kit::kCenter, {0, 0}, {620, 130}},
                                           {1.0f, 1.0f, 1.0f, 0.0f}, engine::UiIcon::Restart, 44);
    ASSERT_NE(restart.label, nullptr);
    ASSERT_NE(restart.icon, nullptr);
    // Adds up the tinted channels, so white scores 3 and black 0. The limit of 0.7 used below
    // means that white text has to fall under 2.1 while held.
    auto brightness = [](const engine::Graphic& g) {
        engine::Vec4 c = g.color * g.tint();
        return c.x + c.y + c.z;
    };
    frame();
    const float label = brightness(*restart.label), icon = brightness(*restart.icon);
    down(centre(restart.button.sceneObject()));
    for (int i = 0; i < 10; ++i) frame();  // past the tint's fade
    EXPECT_LT(brightness(*restart.label), label * 0.7f);
    EXPECT_LT(brightness(*restart.icon), icon * 0.7f);
    up();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(brightness(*restart.label), label);
    EXPECT_FLOAT_EQ(brightness(*restart.icon), icon);
}

// The coin counter's digits keep a readable contrast (4.5:1, as for body text) on its pill
// whatever is behind it, from a white sky to a black road.
TEST_F(ScreenKit, TheCoinCountersDigitsStayLegibleOverAnyBackground) {
    kit::CoinCounterParts counter = kit::coinCounter(root, "ScoreCounter", {kit::kTopRight, {-150, -84}, {250, 80}});
    // The pill is found as the Image on the number's parent, so wrapping the number in another
    // object would make this test look in the wrong place.
    const auto& pill = *counter.number.sceneObject().transform().parent()->sceneObject().getComponent<engine::Image>();
    // Relative luminance as WCAG defines it: the sRGB channels are made linear, then weighted with
    // green counting most. Black gives 0 and white gives 1.
    auto luminance = [](engine::Vec3 c) {
        auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
    };
    const float digits = luminance(engine::Vec3(counter.number.color));
    for (engine::Vec3 behind : {engine::Vec3(1.0f), engine::Vec3(0.8f, 0.9f, 0.97f), engine::Vec3(0.45f, 0.8f, 0.36f),
                                engine::Vec3(0.0f)}) {
        // Lays the pill over the background by the pill's alpha: a black pill at alpha 0.6 over
        // white would be seen as 0.4 in each channel.
        const engine::Vec3 seen = glm::mix(behind, engine::Vec3(pill.color), pill.color.w);
        const float a = digits, b = luminance(seen);
        // The lighter colour goes on top of the fraction, so it does not matter which of the two
        // is the digits. White against black gives 1.05 / 0.05 = 21, and equal colours give 1.
        EXPECT_GE((std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f), 4.5f) << behind.x << " " << behind.y;
    }
}

TEST_F(ScreenKit, ACheckMarkRowTakesPressesAnywhereOnItsLabel) {
    kit::CheckMarkParts c = kit::checkMark(root, "AcceptButton", {kit::kCenter, {0, 0}, {500, 80}});
    int clicks = 0;
    c.button.onClick.addListener([&] { ++clicks; });
    frame();
    down(centre(c.label.sceneObject()));
    up();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenKit, TheSafeAreaKeepsEveryCornerWidgetOnScreenWhateverTheWindow) {
    engine::SceneObject& area = kit::safeArea(root);
    kit::ButtonParts topRight = kit::button(area, "Corner", {kit::kTopRight, {-80, -80}, {120, 120}}, kit::kBlue);
    kit::ButtonParts bottomLeft = kit::button(area, "Other", {kit::kBottomLeft, {80, 80}, {120, 120}}, kit::kBlue);
    auto& fitter = *area.getComponent<SafeAreaFitter>();

    // A scale of 0 means that no exact scale is expected and the rectangles alone decide. On the
    // tall phone, 1280 units of height over 2400 pixels leave 1080 * 1280 / 2400 = 576 units
    // across, and 576 / 720 = 0.8.
    struct Case {
        engine::Vec2 screen;
        engine::Input::SafeAreaInsets insets;
        float scale;
    } cases[] = {
        {{720, 1280}, {}, 1.0f},
        {{1080, 1920}, {}, 1.0f},            // the same shape, larger
        {{1080, 2400}, {}, 0.8f},            // a tall phone: 576 units across, the layout scaled to fit
        {{1280, 720}, {}, 1.0f},             // landscape: wider than needed, nothing scaled
        {{1170, 2532}, {0, 0, 141, 102}, 0},  // notch and home bar; scale checked by the rectangles
        {{720, 1280}, {60, 60, 0, 0}, 0.0f}, // side insets make the area narrower than the layout
    };
    // The same widgets go through the windows in turn, so the fitter also has to undo a scale: the
    // landscape case follows the one at 0.8 and must be back at 1.
    for (const Case& c : cases) {
        engine.input().setScreenSize(c.screen);
        engine.input().setSafeAreaInsets(c.insets);
        frame();
        if (c.scale > 0.0f) {
            EXPECT_NEAR(fitter.fittedScale(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
        }
        // The origin is the bottom left corner, so the bottom inset moves y while the top one just
        // shortens the height. With 60 pixels off both sides of a 720 window, the rectangle starts
        // at x 60 and is 600 wide.
        engine::UiRect safe{c.insets.left, c.insets.bottom, c.screen.x - c.insets.left - c.insets.right,
                            c.screen.y - c.insets.top - c.insets.bottom};
        for (engine::SceneObject* o : {&topRight.button.sceneObject(), &bottomLeft.button.sceneObject()}) {
            engine::UiRect r = o->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, safe.x - 0.5f) << o->name() << " at " << c.screen.x << "x" << c.screen.y;
            EXPECT_GE(r.y, safe.y - 0.5f) << o->name() << " at " << c.screen.x << "x" << c.screen.y;
            EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << o->name() << " at " << c.screen.x;
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << o->name() << " at " << c.screen.x;
        }
    }
}

TEST_F(ScreenKit, ALabelShrinksUntilALongTranslationFitsAndGrowsBackForAShortOne) {
    // Text as wide as 0.6 of its pixel size a character, one line, or wrapped at the width.
    engine.system<engine::UiSystem>().setTextRasterizer([](const engine::UiTextRequest& r) {
        auto b = std::make_shared<engine::UiTextBitmap>();
        float width = 0.6f * r.pixelSize * static_cast<float>(r.text.size());
        // Rounds up to whole lines: the 40 characters of the body at size 50 are 1200 pixels wide,
        // which at a wrap width of 300 makes 4 lines of 65, or 260 pixels against the 130
        // available.
        int lines = r.wrapWidth > 0.0f ? static_cast<int>(std::ceil(width / r.wrapWidth)) : 1;
        b->width = static_cast<int>(r.wrapWidth > 0.0f ? std::min(width, r.wrapWidth) : width);
        b->height = static_cast<int>(1.3f * r.pixelSize) * lines;
        b->coverage.assign(static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height), 255);
        return b;
    });
    engine::Text& oneLine = kit::line(root, "Button", {kit::kCenter, {0, 200}, {300, 100}}, 50);
    engine::Text& wrapped = kit::label(root, "Body", {kit::kCenter, {0, -200}, {300, 130}}, 50);
    // Gives the labels several rounds to settle, each a step followed by a build of the draw list
    // for the same window. Shrinking gets 30 rounds, growing back 3.
    auto draw = [&](int frames) {
        engine::UiDrawList list;
        for (int i = 0; i < frames; ++i) {
            frame();
            engine::buildUiDrawList(world, {720, 1280}, list);
        }
    };
    oneLine.text = "WEITERSPIELEN?";  // 14 characters: 420 pixels at 50
    wrapped.text = "A TEXT OF FORTY CHARACTERS FOR TWO LINES";
    draw(30);
    EXPECT_LT(oneLine.fontSize, 50.0f);
    EXPECT_LE(oneLine.bitmap()->width, 301);
    // The exact fit is 300 / (0.6 * 14) = 35.7 and 0.85 of that is about 30.4, so the label may
    // stop a little below the exact fit but not far below it.
    EXPECT_GT(oneLine.fontSize, 300.0f / (0.6f * 14.0f) * 0.85f) << "no smaller than it needs";
    EXPECT_LE(wrapped.bitmap()->height, 131);
    // A fit exists well above this floor: at 33 the body wraps to 3 lines of 42, which is 126
    // pixels.
    EXPECT_GE(wrapped.fontSize, 25.0f) << "half its size at the least";

    // Two characters take 60 pixels at size 50, so nothing holds the label small any more.
    oneLine.text = "OK";
    draw(3);
    EXPECT_FLOAT_EQ(oneLine.fontSize, 50.0f);
}

namespace {

// Searches depth first, the object itself before its children, so where a name is repeated the one
// earlier in tree order is returned. Null means that no object below t carries the name.
engine::SceneObject* findNamed(engine::Transform& t, std::string_view name) {
    if (t.sceneObject().name() == name) return &t.sceneObject();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (engine::SceneObject* found = findNamed(t.child(i), name)) return found;
    return nullptr;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one from x 0 to
// 100 and one starting at 100 are separate bands.
bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct ScreenLayout : ::testing::Test, TemplateTestWorld {};

} // namespace

// The view manager opens a screen by its key: every row of the table needs a key of its own and a
// template whose root is a view on a canvas, or that screen never shows.
TEST_F(ScreenLayout, EveryScreenOfTheTableIsAViewOnACanvasUnderAKeyOfItsOwn) {
    std::set<std::string_view> keys, fields;
    for (const auto& screen : RolvexGame::Screens::kScreens) {
        EXPECT_TRUE(keys.insert(screen.viewKey).second) << screen.viewKey << " names two screens";
        EXPECT_TRUE(fields.insert(screen.field).second) << screen.field << " names two screens";
        engine::SceneObject& root = make(screen.templateName);
        EXPECT_NE(root.getComponent<GameFramework::Views::UIView>(), nullptr) << screen.templateName;
        EXPECT_NE(root.getComponent<engine::Canvas>(), nullptr) << screen.templateName;
    }
}

// The unrolled settings strip has a band of its own: it lies over neither the title nor a marker
// of the map, nor the gear that opens it or the coin counter beside it, on a portrait window and
// on a tall narrow one.
TEST_F(ScreenLayout, TheUnrolledSettingsStripCoversNothingOfTheScreen) {
    for (engine::Vec2 window : {engine::Vec2(720, 1280), engine::Vec2(540, 1200)}) {
        engine.input().setScreenSize(window);
        engine::SceneObject& home = make(content::templates::kHomeView);
        engine::SceneObject& counter = make(content::templates::kScoreView);
        frames(1);
        findNamed(home.transform(), "SettingsButton")->getComponent<engine::Button>()->press();
        frames(30);
        engine::SceneObject* strip = findNamed(home.transform(), "SettingsPanel");
        ASSERT_NE(strip, nullptr);
        const engine::UiRect unrolled = strip->getComponent<engine::RectTransform>()->screenRect();
        // Guards the checks below: a strip still rolled up would cover little, and the test could
        // pass without having looked at the open state.
        EXPECT_GT(unrolled.width, unrolled.height * 3.0f) << "unrolled";
        for (std::string_view other : {"SettingsButton", "LevelTitle", "BonusLevelTitle", "Level1", "Level2", "Level3",
                                       "Level4", "Level5", "ShopButton", "HoldToPlay", "ScoreCounter"}) {
            engine::SceneObject* o = findNamed(home.transform(), other);
            // The coin counter belongs to a screen of its own, so a name missing from the home
            // tree is looked up there.
            if (!o) o = findNamed(counter.transform(), other);
            ASSERT_NE(o, nullptr) << other;
            EXPECT_FALSE(overlap(unrolled, o->getComponent<engine::RectTransform>()->screenRect()))
                << other << " at " << window.x << "x" << window.y;
        }
        // Both screens go before the next window size, so the second round is not measured with
        // two home screens in the world.
        world.destroyImmediate(home);
        world.destroyImmediate(counter);
    }
}

// Each part of a screen keeps a band of its own, so the longest translation of one never runs
// into the next (the consent body into its links, say): their boxes do not overlap, on either
// window.
TEST_F(ScreenLayout, EveryScreensPartsKeepBandsOfTheirOwn) {
    struct Case {
        std::string_view screen;
        std::vector<std::string_view> parts;
    } cases[] = {
        {content::templates::kGdprView,
         {"Badge", "Title", "Body", "TermsButton", "PrivacyButton", "Footer", "AcceptButton", "OkButton"}},
        {content::templates::kLevelCompletedView, {"Headline", "RewardLabel", "ClaimMultiplierButton", "ClaimButton"}},
        {content::templates::kLevelFailedView, {"ProgressCard", "ContinueButton", "RestartButton"}},
        {content::templates::kRateView, {"Question", "RateButton", "LaterButton"}},
    };
    for (const Case& c : cases) {
        for (engine::Vec2 window : {engine::Vec2(720, 1280), engine::Vec2(540, 1200)}) {
            engine.input().setScreenSize(window);
            engine::SceneObject& screen = make(c.screen);
            frames(1);
            // Filled in the order of c.parts, so one index serves for the rectangle and for the
            // name in the failure message.
            std::vector<engine::UiRect> rects;
            for (std::string_view name : c.parts) {
                engine::SceneObject* o = findNamed(screen.transform(), name);
                ASSERT_NE(o, nullptr) << c.screen << ": " << name;
                rects.push_back(o->getComponent<engine::RectTransform>()->screenRect());
            }
            // Starting j after i compares each pair once and no part with itself; the eight parts
            // of the consent screen make 28 pairs.
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(overlap(rects[i], rects[j]))
                        << c.screen << ": " << c.parts[i] << " and " << c.parts[j] << " at " << window.x << "x" << window.y;
            world.destroyImmediate(screen);
        }
    }
}
