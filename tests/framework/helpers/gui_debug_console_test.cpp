/*
 * Checks how messages from Helper::Log reach a GuiDebugConsole, which consoles outlive a scene
 * load, and how the text is drawn. Messages go into a static list that all consoles share and that
 * lasts for the whole run, so the tests compare with a size taken beforehand or look only at the
 * end of the text. The engine log is separate, receives the messages as well, and is cleared for
 * each test.
 */
#include "framework/helpers/gui_debug_console.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/helpers/helper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConsoleFixture : ::testing::Test {
    // Clears the engine log only; the consoles' shared message list keeps what earlier tests
    // wrote.
    ConsoleFixture() { engine::Log::clearRecent(); }
    engine::Engine engine;
    // Refers into the engine, so it must be declared after it.
    engine::World& world = engine.world();
};

using DebugConsole = ConsoleFixture;

TEST_F(DebugConsole, ShowsTheLatestMessagesOldestFirstAndKeepsThemAll) {
    auto& console = world.createObject("Console").addComponent<GuiDebugConsole>();
    const size_t before = GuiDebugConsole::getMessages().size();
    for (int i = 1; i <= 30; ++i) Helper::Log("message " + std::to_string(i));

    std::string expected;
    // The text holds the latest 25 messages: of 30 written, 6 to 30 are shown and 1 to 5 drop out,
    // though they stay in the list. The separator comes before each message, so the text starts
    // with one.
    for (int i = 6; i <= 30; ++i) expected += "\n\rmessage " + std::to_string(i);
    EXPECT_EQ(console.getLogText(), expected);
    ASSERT_EQ(GuiDebugConsole::getMessages().size(), before + 30);
    EXPECT_EQ(GuiDebugConsole::getMessages()[before], "message 1");
    EXPECT_EQ(engine::Log::recent().size(), 30u);
    EXPECT_EQ(console.fontSize, 60);
}

TEST_F(DebugConsole, SurvivesSceneLoadsAndKeepsShowingTheLog) {
    world.registerScene("Level1Scene", [](engine::World& w, engine::Scene&) { w.createObject("Road"); });
    world.registerScene("Level2Scene", [](engine::World& w, engine::Scene&) { w.createObject("Road"); });
    world.loadSceneNow("Level1Scene");
    auto& console = world.createObject("Console").addComponent<GuiDebugConsole>();
    ASSERT_TRUE(world.loadScene("Level2Scene"));
    // loadScene only accepts the request; the step gives the engine the frame in which the scene
    // is changed.
    engine.step(1.0f / 60.0f);
    // Comparing addresses proves that the same console survived, not that a new one took its
    // place.
    ASSERT_EQ(world.findComponent<GuiDebugConsole>(), &console);
    Helper::Log("after the load");
    EXPECT_TRUE(console.getLogText().ends_with("\n\rafter the load"));
}

TEST_F(DebugConsole, ConsoleBelowARootStaysWithItsSceneAndSaysSo) {
    world.registerScene("Level1Scene", [](engine::World& w, engine::Scene&) {
        auto& canvas = w.createObject("Canvas");
        // Passing a parent transform makes this a child object, and a child goes away with its
        // scene.
        w.createObject("Console", &canvas.transform()).addComponent<GuiDebugConsole>();
    });
    world.registerScene("Level2Scene", [](engine::World& w, engine::Scene&) { w.createObject("Road"); });
    world.loadSceneNow("Level1Scene");
    // Taken before the second load, so the single line comes from setting up the console and not
    // from losing it.
    const auto lines = engine::Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Console' is not on a root object"), std::string::npos) << lines[0];
    ASSERT_TRUE(world.loadScene("Level2Scene"));
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(world.findComponent<GuiDebugConsole>(), nullptr);
}

TEST_F(DebugConsole, OnlyAnActiveConsoleReceivesMessages) {
    auto& hidden = world.createObject("Hidden").addComponent<GuiDebugConsole>();
    // The two ways of switching off are tested apart: an inactive object here, a disabled
    // component on an active object below.
    hidden.sceneObject().setActive(false);
    auto& disabled = world.createObject("Disabled").addComponent<GuiDebugConsole>();
    disabled.setEnabled(false);
    auto& shown = world.createObject("Shown").addComponent<GuiDebugConsole>();
    Helper::Log("one line");
    EXPECT_EQ(hidden.getLogText(), "");
    EXPECT_EQ(disabled.getLogText(), "");
    // Every console shows the shared list, which may hold earlier messages of the run.
    EXPECT_TRUE(shown.getLogText().ends_with("\n\rone line")) << shown.getLogText();
}

TEST(HelperLog, WithoutAConsoleWritesThePlatformLogOnly) {
    engine::Log::clearRecent();
    const size_t before = GuiDebugConsole::getMessages().size();
    Helper::Log("platform only");
    {
        // An engine without a console must behave like no engine at all: the message reaches the
        // platform log and the shared list does not grow.
        engine::Engine engine;
        Helper::Log("still platform only");
    }
    EXPECT_EQ(engine::Log::recent(), (std::vector<std::string>{"platform only", "still platform only"}));
    EXPECT_EQ(GuiDebugConsole::getMessages().size(), before);
}

} // namespace

TEST_F(DebugConsole, DrawsTheShownTextOverEveryScreen) {
    std::vector<engine::UiTextRequest> asked;
    auto& ui = engine.system<engine::UiSystem>();
    // Stands in for the real text rasterizer: it records each request and returns a one-pixel
    // bitmap, so the text still yields a draw command without any font.
    ui.setTextRasterizer([&](const engine::UiTextRequest& r) {
        asked.push_back(r);
        auto bitmap = std::make_shared<engine::UiTextBitmap>();
        bitmap->width = bitmap->height = 1;
        bitmap->coverage = {255};
        return std::shared_ptr<const engine::UiTextBitmap>(bitmap);
    });
    auto& screen = world.createObject("Screen").addComponent<engine::Canvas>();
    // A high order within the screen's own layer shows that the console ends up on top through its
    // sorting layer.
    screen.sortingOrder = 500;
    world.createObject("Console").addComponent<GuiDebugConsole>();
    Helper::Log("first");
    Helper::Log("second");

    engine::UiDrawList list;
    ui.buildDrawList({720, 1280}, list);
    ASSERT_FALSE(list.canvases.empty());
    // The list runs from back to front, so the last canvas is the one drawn over the others.
    const engine::UiCanvasDraw& top = list.canvases.back();
    EXPECT_EQ(top.sortingLayer, GuiDebugConsole::SORTING_LAYER);
    ASSERT_EQ(top.commands.size(), 1u);
    EXPECT_EQ(top.commands[0].kind, engine::UiCommandKind::Text);
    ASSERT_FALSE(asked.empty());
    // Messages are kept for the whole run, so earlier tests' lines come first.
    EXPECT_TRUE(asked.back().text.ends_with("\nfirst\nsecond")) << asked.back().text;
    // getLogText separates messages with "\n\r", but the carriage return must be gone by the time
    // the text is rasterized.
    EXPECT_EQ(asked.back().text.find('\r'), std::string::npos);
    EXPECT_EQ(asked.back().align, engine::UiTextRequest::Align::Left);
}
