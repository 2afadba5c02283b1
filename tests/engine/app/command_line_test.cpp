/*
 * Feeds argument lists straight to the static `parse` and compares either the fields of the
 * returned CommandLine or the CommandLineError it throws. Nothing is shared between tests, and no
 * program is started. Accepted lists are compared field by field, while refused ones go through
 * tables that expect an exception for each row. Between them the tests settle how an option finds
 * its value, which options depend on another one, and when help or version overrides such a rule.
 */
#include <gtest/gtest.h>

#include "engine/app/command_line.h"

using engine::CommandLine;
using engine::CommandLineError;

TEST(CommandLine, ParsesEveryOption) {
    // No two options share a value here, so a value stored in the wrong field fails its own check.
    CommandLine cl = CommandLine::parse({"--scene", "Level3Scene", "--preview", "--frames", "600", "--seed", "42",
                                         "--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--lang", "de",
                                         "--window", "360x640", "--screenshot", "a.png", "--at", "1.5", "--input", "i.txt",
                                         "--ads", "delay=2,fail-show", "--show-fps", "--uncapped"});
    EXPECT_EQ(cl.scene, "Level3Scene");
    EXPECT_TRUE(cl.preview);
    EXPECT_EQ(cl.frames, 600);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.dataDir, "/tmp/d");
    EXPECT_EQ(cl.contentDir, "/tmp/c");
    EXPECT_EQ(cl.lang, "de");
    EXPECT_EQ(cl.windowWidth, 360);
    EXPECT_EQ(cl.windowHeight, 640);
    EXPECT_EQ(cl.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(*cl.at, 1.5);
    EXPECT_EQ(cl.input, "i.txt");
    EXPECT_EQ(cl.ads.loadDelay, 2.0);
    EXPECT_TRUE(cl.ads.failShow);
    EXPECT_TRUE(cl.showFps);
    EXPECT_TRUE(cl.uncapped);
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
    // Some rows are wrong only as a combination: `--preview` and `--at` are accepted above, next
    // to `--scene` and `--screenshot`, and refused here on their own. 99999999999 is above
    // 4294967295, the largest 32-bit unsigned number.
    std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "99999999999"},
        {"--window", "100"}, {"--window", "10x10"}, {"--at", "1"}, {"--headless", "--screenshot", "a.png"},
        {"--preview"}, {"--data-dir", ""}, {"--scene", "--headless"}, {"--ads", "fill=3"}, {"--ads"},
    };
    for (auto& args : bad) {
        try {
            CommandLine::parse(args);
            // Reached only when `parse` did not throw. It records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const CommandLineError& e) {
            std::string msg = e.what();
            EXPECT_FALSE(msg.empty());
            EXPECT_EQ(msg.find('\n'), std::string::npos);
        }
    }
}

TEST(CommandLine, TakesAValueAfterAnEqualsSignAsWell) {
    // `frames` is -1 in rows without `--frames`, the value the field keeps when the option is
    // absent.
    struct Case {
        std::vector<std::string> args;
        std::string scene, dataDir, ads;
        int frames;
    };
    const std::vector<Case> cases = {
        {{"--scene=Level3Scene", "--frames=600"}, "Level3Scene", "", "", 600},
        {{"--scene", "Level3Scene", "--frames=600"}, "Level3Scene", "", "", 600},
        // Only the first '=' splits: a value may hold more of them.
        {{"--data-dir=/tmp/a=b", "--frames", "1"}, "", "/tmp/a=b", "", 1},
        {{"--ads=delay=2,fill=0.5"}, "", "", "delay=2", -1},
        // A value that looks like an option is still a value once attached.
        {{"--scene=--headless"}, "--headless", "", "", -1},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::parse(c.args);
        EXPECT_EQ(cl.scene, c.scene) << c.args[0];
        EXPECT_EQ(cl.dataDir, c.dataDir) << c.args[0];
        EXPECT_EQ(cl.frames, c.frames) << c.args[0];
        // The `ads` text is never compared; being non-empty only says that the row sets ads.
        // `--ads=delay=2,fill=0.5` splits into `--ads` and `delay=2,fill=0.5`, which gives 2.0 and
        // 0.5.
        if (!c.ads.empty()) {
            EXPECT_EQ(cl.ads.loadDelay, 2.0);
            EXPECT_EQ(cl.ads.fillRate, 0.5);
        }
    }
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--preview=yes"}, "--preview takes no value"},
        {{"--scene="}, "--scene needs a non-empty value"},
        {{"--frames="}, "--frames: '' is not a whole number from 0 to 2147483647"},
        {{"--bogus=1"}, "unknown option '--bogus' (try --help)"},
    };
    for (const auto& [args, message] : bad) {
        try {
            CommandLine::parse(args);
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const CommandLineError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
    EXPECT_TRUE(CommandLine::parse({"-h"}).help);
    // `--at` without a screenshot is refused on its own, so this passes only if help is honoured
    // before that rule is applied.
    EXPECT_TRUE(CommandLine::parse({"--help", "--at", "3"}).help);
    EXPECT_TRUE(CommandLine::parse({"--version"}).version);
    EXPECT_FALSE(CommandLine::parse({}).version);
    EXPECT_THROW(CommandLine::parse({"--version=2"}), CommandLineError);
}
