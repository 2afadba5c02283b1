/*
 * Checks how window settings travel through a preference store as text and which stored values are
 * accepted on the way back. The first test saves settings and loads them again; the second seeds a
 * store with unusable values, loads them, and reads the engine's recent log lines to see which key
 * was named.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/platform/window_settings.h"
#include "engine/prefs/preference_store.h"

using engine::MemoryPreferenceStore;
using engine::WindowSettings;

TEST(WindowSettings, WhatIsSavedIsWhatTheNextStartOpens) {
    MemoryPreferenceStore store;
    WindowSettings none = WindowSettings::load(store);
    EXPECT_FALSE(none.width);
    EXPECT_FALSE(none.fullscreen);
    WindowSettings s;
    s.width = 400;
    s.height = 900;
    s.fullscreen = true;
    s.save(store);
    EXPECT_EQ(store.getString("window_width"), "400");
    EXPECT_EQ(store.getString("window_fullscreen"), "True");
    WindowSettings back = WindowSettings::load(store);
    EXPECT_EQ(back.width, 400);
    EXPECT_EQ(back.height, 900);
    EXPECT_TRUE(back.fullscreen);
}

// A value that is no window's (edited, or from another version) is passed over with a line
// naming its key, and half a size is no size.
TEST(WindowSettings, ValuesThatAreNoWindowsAreLeftOut) {
    struct Case {
        const char *width, *height, *fullscreen;
        bool sized, full;
        const char* logged;
    };
    // Width and height stand or fall together: 400 is fine alone, but with height 63 both come
    // back unset. The full-screen flag is judged apart, so 99999x800 with "True" loses its size
    // and still opens full screen. A null logged means the load must log nothing.
    for (Case c : {Case{"400", "63", "False", false, false, "window_height: '63'"},
                   Case{"99999", "800", "True", false, true, "window_width: '99999'"},
                   Case{"4e2", "800", "", false, false, "window_width: '4e2'"},
                   Case{"400", "800", "yes", true, false, "window_fullscreen: 'yes'"},
                   Case{"400", "", "", false, false, nullptr}}) {
        MemoryPreferenceStore store({{"window_width", c.width}, {"window_height", c.height}, {"window_fullscreen", c.fullscreen}});
        // The log outlives a round, so without this the count of one line below would include the
        // previous case's line.
        engine::Log::clearRecent();
        WindowSettings s = WindowSettings::load(store);
        EXPECT_EQ(s.width.has_value(), c.sized) << c.width << "x" << c.height;
        EXPECT_EQ(s.height.has_value(), c.sized) << c.width << "x" << c.height;
        EXPECT_EQ(s.fullscreen, c.full) << c.fullscreen;
        const auto lines = engine::Log::recent();
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u) << c.logged;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}
