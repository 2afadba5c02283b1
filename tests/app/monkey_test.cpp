// The monkey: seeded random presses, holds and taps on every UI object the docs name, with random
// ad behaviour, played through the real game from a fresh or a seeded save. After each run the
// save, the log and the record of events must still make sense. ROLVEX_MONKEY_RUNS and
// ROLVEX_MONKEY_EVENTS make it a longer hunt (a few thousand events in all by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Unset, non-numeric, zero and negative values all fall back, because atoi gives 0 for text it
// cannot read and only n > 0 is accepted.
int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : fallback;
}

int monkeyRuns() { return fromEnvironment("ROLVEX_MONKEY_RUNS", 4); }
int monkeyEvents() { return fromEnvironment("ROLVEX_MONKEY_EVENTS", 800); }

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every `Name` in the list of UI objects, with "`ShopItem0` … `ShopItem5`" spelled out.
std::vector<std::string> uiNames() {
    const std::string text = read(fs::path(ROLVEX_SOURCE_DIR) / "docs" / "ui-names.md");
    // A set drops names listed twice and sorts the rest, so the monkey's picks by index depend on
    // which names exist and not on their order in the text.
    std::set<std::string> names;
    // Groups: 1 the letters, 2 the first number, 3 the whole range part if there is one, 4 the
    // last number. A range from 0 to 5 becomes six names, each built from group 1.
    const std::regex name("`([A-Z][A-Za-z]*)([0-9]*)`( … `[A-Z][A-Za-z]*([0-9]+)`)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[3].matched && m[2].length() > 0) {
            for (int i = std::stoi(m[2]); i <= std::stoi(m[4]); ++i) names.insert(m[1].str() + std::to_string(i));
        } else {
            names.insert(m[1].str() + m[2].str());
        }
    }
    return {names.begin(), names.end()};
}

// One run's plan, worked out entirely in the constructor: the input script, the ad settings and
// the time in seconds at which the run may stop. Every choice is drawn from `random` in a fixed
// order, so adding or moving a draw changes all that follow for the same seed.
struct Monkey {
    std::mt19937 random;
    std::string script;
    std::string ads;
    double end = 0;

    explicit Monkey(std::uint32_t seed, int events, const std::vector<std::string>& names) : random(seed) {
        // Buttons and the shop's cards get most taps; labels and panels the rest.
        std::vector<std::string> pressable;
        for (const std::string& n : names)
            if (n.ends_with("Button") || n.starts_with("ShopItem") || n.starts_with("ShopTab")) pressable.push_back(n);
        auto uniform = [this](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
        auto chance = [&](double p) { return uniform(0, 1) < p; };
        std::ostringstream out;
        // With std::fixed this means four decimals rather than four significant digits, which
        // would round 1234.56 to 1235. The smallest step is 0.02 s, so printed times still
        // strictly increase.
        out.precision(4);
        out << std::fixed;
        double t = 0.2;
        bool down = false;
        for (int i = 0; i < events; ++i) {
            // Mostly quick, now and then a wait long enough for a video, a lottery or a roll.
            t += chance(0.1) ? uniform(2.0, 8.0) : uniform(0.02, 0.9);
            const double kind = uniform(0, 1);
            // Six events in ten are taps; the others toggle the hold, down and up in turn. Taps
            // may therefore fall between a down and its up.
            if (kind < 0.6) {
                // `names` contains the pressable ones too, so they get more than three taps in
                // four. The index is a remainder by the list's size, so neither list may be empty.
                const auto& from = chance(0.75) ? pressable : names;
                out << t << " tap " << from[random() % from.size()] << "\n";
            } else if (down) {
                out << t << " up\n";
                down = false;
            } else {
                out << t << " down " << uniform(0, 1) << " " << uniform(0, 1) << "\n";
                down = true;
            }
        }
        // The script never ends with the press still held; the three seconds added below let the
        // last events play out.
        if (down) out << (t += 0.1) << " up\n";
        script = out.str();
        end = t + 3.0;
        std::ostringstream spec;
        spec << "delay=" << uniform(0.05, 3.0) << ",video=" << uniform(0.3, 6.0) << ",fill=" << uniform(0.2, 1.0);
        if (chance(0.15)) spec << ",fail-load";
        if (chance(0.15)) spec << ",fail-show";
        ads = spec.str();
    }
};

// A save as an installed game might hold it: any level, coins from none to the top of the range,
// some balls, consent given or not.
std::map<std::string, std::string> seededSave(std::mt19937& random) {
    const int level = static_cast<int>(random() % 30) + 1;
    const int rounds = static_cast<int>(random() % 5);
    // The last two sit at and just below the largest 32-bit int: from 2147483000 a gain above 647
    // reaches the cap.
    const int scores[] = {0, 499, 1500, 12000, 2147483000, 2147483647};
    std::vector<int> owned = {0};
    // Stops at the first even draw, so the owned balls are an unbroken run from 0, and half the
    // saves hold ball 0 alone.
    for (int ball = 1; ball <= 5 && random() % 2; ++ball) owned.push_back(ball);
    std::string ownedText;
    for (int ball : owned) ownedText += (ownedText.empty() ? "" : ";") + std::to_string(ball);
    return {{"level", std::to_string(level)},
            {"level_display", std::to_string(level + 30 * rounds)},
            {"score", std::to_string(scores[random() % 6])},
            {"current_player_item", std::to_string(owned[random() % owned.size()])},
            {"owned_player_items", ownedText},
            {"accepted_gdpr", random() % 3 ? "True" : "False"},
            {"vibrate", random() % 2 ? "True" : "False"}};
}

// Accepts the whole text only: empty text, a plus sign, leading zeros and stray characters all
// fail.
bool isInt(const std::string& text) { return std::regex_match(text, std::regex("-?(0|[1-9][0-9]*)")); }

class MonkeyRun : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyRun, RandomPlayBreaksNoInvariant) {
    // Run 1 gives 111832 and run 2 gives 119751. The same number seeds the script, the save and
    // the game itself.
    const auto seed = static_cast<std::uint32_t>(GetParam()) * 7919u + 103913u;
    const std::vector<std::string> names = uiNames();
    ASSERT_GT(names.size(), 40u) << "the list of UI objects was not read";
    Monkey monkey(seed, monkeyEvents(), names);
    testsupport::TempFolder dir;
    const fs::path data = dir.path() / "data";
    std::mt19937 saveRandom(seed);
    std::map<std::string, std::string> before;
    // Even runs start from a seeded save, odd ones fresh. An empty `before` is how the later
    // checks recognise a fresh start.
    if (GetParam() % 2 == 0) {
        before = seededSave(saveRandom);
        auto store = engine::SqlitePreferenceStore::open(data, [](std::string_view) {});
        for (const auto& [key, value] : before) store->setString(key, value);
    }
    const fs::path script = dir.path() / "monkey.txt";
    std::ofstream(script) << monkey.script;
    // Seconds become frames at 60 a second. An event takes about 0.91 s on average, so 800 of them
    // need roughly 44,000 frames.
    const std::vector<std::string> args = {"--headless", "--frames", std::to_string(static_cast<int>(monkey.end * 60)),
                                           "--seed", std::to_string(seed), "--ads", monkey.ads,
                                           "--data-dir", data.string(), "--input", script.string()};
    const auto r = testsupport::run(ROLVEX_BINARY, args);
    // A failing run leaves its script behind to replay.
    const fs::path kept = fs::temp_directory_path() / ("rolvex-monkey-" + std::to_string(seed) + ".txt");
    std::string replay = "replay: rolvex";
    // The printed command names the kept copy in place of the script in this run's own folder.
    for (const std::string& a : args) replay += " " + (a == script.string() ? kept.string() : a);
    SCOPED_TRACE(replay);
    auto keep = [&] { fs::copy_file(script, kept, fs::copy_options::overwrite_existing); };

    // Shows the last 4000 characters. The size test keeps the unsigned subtraction from wrapping
    // on shorter output, which would make substr throw.
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    // The undefined behaviour sanitizer prints this text and by default carries on, so the exit
    // code alone could still be 0.
    EXPECT_EQ(r.output.find("runtime error:"), std::string::npos) << "undefined behaviour";
    EXPECT_EQ(r.output.find("repaired to"), std::string::npos) << "the game wrote a value it had to repair";

    std::map<std::string, std::string, std::less<>> saved;
    ASSERT_NO_THROW(saved = engine::SqlitePreferenceStore::readSaved(data / "prefs.sqlite3")) << "integrity";
    auto value = [&](const std::string& key, const std::string& fallback) {
        auto it = saved.find(key);
        return it == saved.end() ? fallback : it->second;
    };
    // Fatal checks, because the number conversions below throw on text that is not a number.
    for (const char* key : {"level", "level_display", "score", "current_player_item"})
        ASSERT_TRUE(isInt(value(key, "0"))) << key << " = " << value(key, "0");
    const long long level = std::stoll(value("level", "1"));
    const long long display = std::stoll(value("level_display", "1"));
    const long long score = std::stoll(value("score", "0"));
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 30);
    EXPECT_GE(display, level);
    EXPECT_GE(score, 0);
    if (!before.empty()) {
        EXPECT_GE(display, std::stoll(before.at("level_display"))) << "progress went backwards";
    }

    std::vector<int> owned;
    // The list is ball numbers joined by semicolons, as in "0;1;2"; an empty piece between two
    // semicolons fails the check.
    std::stringstream list(value("owned_player_items", "0"));
    for (std::string piece; std::getline(list, piece, ';');) {
        ASSERT_TRUE(isInt(piece)) << value("owned_player_items", "");
        owned.push_back(std::stoi(piece));
    }
    std::set<int> unique(owned.begin(), owned.end());
    EXPECT_EQ(unique.size(), owned.size()) << "a ball owned twice";
    EXPECT_TRUE(unique.count(0)) << "the football is always owned";
    for (int ball : owned) EXPECT_TRUE((ball >= 0 && ball <= 6) || (ball >= 10 && ball <= 13)) << ball;
    EXPECT_TRUE(unique.count(std::stoi(value("current_player_item", "0")))) << "the equipped ball is owned";

    // Coins are explained by the payments the log records, each leaving a balance of its own.
    long long balance = before.empty() ? 0 : std::stoll(before.at("score"));
    // Group 1 is the signed amount, group 2 the balance logged after it. From 100, a line with +50
    // must end in "150 now".
    const std::regex payment(R"(Coins: ([+-][0-9]+) .*; ([0-9]+) now)");
    for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), payment); it != std::sregex_iterator(); ++it) {
        // Summed in 64 bits and then capped, since 2147483000 plus 1000 would overflow an int; the
        // expected balance is 2147483647.
        balance = std::min<long long>(balance + std::stoll((*it)[1]), 2147483647LL);
        EXPECT_EQ(balance, std::stoll((*it)[2])) << (*it)[0];
    }
    // Catches coins that changed without a logged payment after the last one.
    EXPECT_EQ(balance, score);

    std::istringstream analytics(read(data / "analytics.jsonl"));
    int events = 0;
    for (std::string line; std::getline(analytics, line); ++events) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_GT(events, 0) << "the monkey never got a level started";
    if (::testing::Test::HasFailure()) keep();
}

// Range leaves out its upper bound, hence the + 1: four runs get the parameters 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Range(1, monkeyRuns() + 1));

} // namespace
