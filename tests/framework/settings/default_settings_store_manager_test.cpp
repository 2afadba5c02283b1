/*
 * Checks the text forms in which DefaultSettingsStoreManager keeps values and how it reads them
 * back. The save methods write strings into a preference store, and the typed getters parse those
 * strings. An absent or empty value gives the caller's default silently, while malformed text
 * gives the default and one log line. Many tests write raw text straight into the preferences to
 * reach forms that the save methods do not produce.
 */
#include "framework/settings/default_settings_store_manager.h"

#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GameFramework::SettingsStore::DefaultSettingsStoreManager;

namespace {

// The store refers to the preferences and its callback to logLines, so both must be declared
// before it.
struct SettingsFixture : ::testing::Test {
    engine::MemoryPreferenceStore preferences;
    std::vector<std::string> logLines;
    // The line arrives as a view, so it is copied into a string that outlasts the call.
    DefaultSettingsStoreManager store{preferences, [this](std::string_view line) { logLines.emplace_back(line); }};
};

using WrittenForms = SettingsFixture;

TEST_F(WrittenForms, EveryTypeIsStoredAsItsTextForm) {
    store.saveBool("on", true);
    store.saveBool("off", false);
    store.saveInt("coins", 1500);
    store.saveInt("debt", -42);
    store.saveString("date", "Monday, 1 January 2024");
    store.saveIntList("balls", {0, 1, 2, 5});
    store.saveIntList("one", {5});
    store.saveIntList("none", {});
    store.saveIntList("negative", {-3, 0, -1});

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"on", "True"},     {"off", "False"}, {"coins", "1500"},   {"debt", "-42"},
        {"date", "Monday, 1 January 2024"},   {"balls", "0;1;2;5"}, {"one", "5"},
        {"none", ""},       {"negative", "-3;0;-1"},
    };
    for (const auto& [key, text] : expected) {
        // Tells the saved empty list, present with empty text, from a key that was never written;
        // the text comparison alone might not.
        EXPECT_TRUE(preferences.hasKey(key)) << key;
        EXPECT_EQ(preferences.getString(key), text) << key;
        EXPECT_EQ(store.getString(key, "unused"), text) << key;
    }
}

TEST_F(WrittenForms, ExtremeIntsRoundTrip) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    for (int value : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        store.saveInt("n", value);
        // The default 7 is none of the tested values, so a failed read cannot pass as a success.
        EXPECT_EQ(store.getInt("n", 7), value);
    }
    store.saveIntList("list", {2147483647, -2147483647 - 1});
    EXPECT_EQ(store.getIntList("list", {}), (std::vector<int>{2147483647, -2147483647 - 1}));
}

using Reading = SettingsFixture;

TEST_F(Reading, AbsentAndEmptyKeysGiveTheDefaultExceptForText) {
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");
    EXPECT_TRUE(store.getBool("missing", true));
    EXPECT_EQ(store.getInt("missing", 9), 9);
    EXPECT_EQ(store.getIntList("missing", {0}), std::vector<int>{0});

    preferences.setString("empty", "");
    // Empty text is a valid string and is returned as it is; for the other types it counts as no
    // value.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_FALSE(store.getBool("empty", false));
    EXPECT_TRUE(store.getBool("empty", true));
    EXPECT_EQ(store.getInt("empty", 9), 9);
    EXPECT_EQ(store.getIntList("empty", {3, 4}), (std::vector<int>{3, 4}));
    EXPECT_TRUE(logLines.empty());
}

// An empty list is saved as empty text, which reads as no value. A caller with a non-empty default
// therefore cannot store "none" and get it back.
TEST_F(Reading, SavedEmptyListReadsBackAsTheDefault) {
    store.saveIntList("owned", {});
    EXPECT_EQ(store.getIntList("owned", {0}), std::vector<int>{0});
}

TEST_F(Reading, LenientTextsParse) {
    const std::vector<std::pair<std::string, bool>> bools = {
        {"True", true}, {"False", false}, {"false", false}, {"TRUE", true},
        {"  True ", true}, {"\tfAlSe\n", false},
    };
    for (const auto& [text, value] : bools) {
        preferences.setString("b", text);
        // The default is the opposite of the expected value, so falling back to it would fail the
        // test.
        EXPECT_EQ(store.getBool("b", !value), value) << '"' << text << '"';
    }
    const std::vector<std::pair<std::string, int>> ints = {
        {"-1", -1}, {"+7", 7}, {" 42 ", 42}, {"007", 7}, {"-0", 0}, {"\r\n12\t", 12},
    };
    for (const auto& [text, value] : ints) {
        preferences.setString("i", text);
        EXPECT_EQ(store.getInt("i", 99), value) << '"' << text << '"';
    }
    // Spaces and signs are accepted around each element, just as for a single int.
    const std::vector<std::pair<std::string, std::vector<int>>> lists = {
        {"5", {5}}, {"0;1;2;5", {0, 1, 2, 5}}, {" 1; 2 ;3", {1, 2, 3}}, {"-1;+2", {-1, 2}},
    };
    for (const auto& [text, value] : lists) {
        preferences.setString("l", text);
        EXPECT_EQ(store.getIntList("l", {99}), value) << '"' << text << '"';
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Reading, MalformedTextsGiveTheDefaultAndOneLogLineEach) {
    const std::vector<std::string> notBools = {"1", "yes", "Tru", "True False", "\"True\""};
    // The last three lie outside the int range, the first of them by one. They must be refused,
    // not wrapped or cut to the nearest limit.
    const std::vector<std::string> notInts = {"abc", "1.5", "1,500", "1 500", "+-5", "--5", "-", "+",
                                              "12abc", "0x10", "2147483648", "-2147483649",
                                              "99999999999999999999999"};
    // One empty or bad element spoils the whole list: "1;x" gives the default, not a list holding
    // just 1.
    const std::vector<std::string> notLists = {"1;;2", ";1", "1;", ";", "1;x", "1.0;2", "1;2147483648"};

    for (const auto& text : notBools) {
        preferences.setString("b", text);
        // Reading with both defaults shows that the caller's value comes back and not a fixed one.
        // Each read logs its own line, hence the factor of two in the final count.
        EXPECT_TRUE(store.getBool("b", true)) << text;
        EXPECT_FALSE(store.getBool("b", false)) << text;
    }
    for (const auto& text : notInts) {
        preferences.setString("i", text);
        EXPECT_EQ(store.getInt("i", 17), 17) << text;
    }
    for (const auto& text : notLists) {
        preferences.setString("l", text);
        EXPECT_EQ(store.getIntList("l", {0}), std::vector<int>{0}) << text;
    }
    // That is 2 * 5 + 13 + 7 = 30 lines, so no malformed read is silent and none logs twice.
    EXPECT_EQ(logLines.size(), 2 * notBools.size() + notInts.size() + notLists.size());
}

TEST_F(Reading, LogLineNamesKeyValueAndDefaultWithoutForgingLines) {
    // The stored line break must appear escaped in the message; written raw, it would start a
    // second line that looks like a real one.
    preferences.setString("level", "abc\nSettings: forged");
    EXPECT_EQ(store.getInt("level", 1), 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0],
              "Settings: key \"level\" holds \"abc\\nSettings: forged\", which is not an int; using the default \"1\"");

    // The value is 502 characters long but the whole log line stays under 200, so the value is cut
    // and marked with dots. The default is shown in the same text form in which a list is saved.
    preferences.setString("owned", std::string(500, '7') + ";x");
    EXPECT_EQ(store.getIntList("owned", {0, 1}), (std::vector<int>{0, 1}));
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_LT(logLines[1].size(), 200u);
    EXPECT_NE(logLines[1].find("...,"), std::string::npos);
    EXPECT_NE(logLines[1].find("using the default \"0;1\""), std::string::npos);
}

TEST(SettingsStoreInstances, ShareTheStoreAndLogThroughTheGameLog) {
    engine::MemoryPreferenceStore preferences;
    DefaultSettingsStoreManager first(preferences);
    DefaultSettingsStoreManager second(preferences);
    first.saveInt("score", 12);
    // The second manager sees the first one's write, so values are read from the shared
    // preferences and not from a copy inside each manager.
    EXPECT_EQ(second.getInt("score", 0), 12);
    EXPECT_EQ(second.getString("score", ""), "12");

    // These managers were built without a callback, so their lines go to the engine log, which may
    // still hold lines from other tests.
    engine::Log::clearRecent();
    first.saveString("level", "twelve");
    EXPECT_EQ(second.getInt("level", 1), 1);
    ASSERT_EQ(engine::Log::recent().size(), 1u);
    EXPECT_TRUE(engine::Log::recent()[0].starts_with("Settings: key \"level\"")) << engine::Log::recent()[0];
}

} // namespace
