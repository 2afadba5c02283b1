// The fuzz target's entry point, built into the normal tests so that it keeps compiling, and fed
// its seed corpus and inputs that once broke loaders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/scene_file_fuzz.cpp"

namespace {

using scene_fuzz::Outcome;

// The start of a file's name states the expected outcome: ok_ loads, late_ parses but is refused
// when built, and every other name is refused in parsing. A new seed therefore needs the right
// prefix.
TEST(SceneFileFuzzTarget, SeedCorpusLoadsOrIsRefusedAsItsNameSays) {
    namespace fs = std::filesystem;
    int seen = 0;
    for (auto& entry : fs::directory_iterator(fs::path(ROLVEX_SOURCE_DIR) / "fuzz" / "corpus" / "scene_file")) {
        // Binary mode keeps the bytes as stored, without newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string name = entry.path().filename().string();
        Outcome want = name.starts_with("ok_")     ? Outcome::Loaded
                       : name.starts_with("late_") ? Outcome::RefusedWhenBuilt
                                                   : Outcome::Refused;
        EXPECT_EQ(scene_fuzz::run(text.str()), want) << name;
        ++seen;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GE(seen, 5);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An input with its exact outcome, so a wrongly accepted text fails just as a crash does.
struct Tricky {
    const char* what;
    std::string text;
    Outcome outcome;
};

// Prints the label only, as some of the texts run to hundreds of thousands of characters.
void PrintTo(const Tricky& t, std::ostream* os) { *os << t.what; }

class TrickyInput : public ::testing::TestWithParam<Tricky> {};

TEST_P(TrickyInput, NeverBreaksTheLoader) {
    EXPECT_EQ(scene_fuzz::run(GetParam().text), GetParam().outcome);
}

// Leaves the object list and the file open, so each text that starts with it must end in ]}.
const std::string kHead = R"({"format": 1, "objects": [)";

// The nul bytes case passes its length, 29, because a string made from the literal alone would end
// at the \0. The case "up out of a template" walks Pivot, Tip, Pivot, Bar and then the scene,
// which is not an object; it is refused only when built because Pivot and Tip do not exist before
// the template has run.
INSTANTIATE_TEST_SUITE_P(Table, TrickyInput, ::testing::Values(
    Tricky{"nul bytes", std::string("{\"format\": 1,\0 \"objects\": []}", 29), Outcome::Refused},
    Tricky{"bad utf-8 in a name", kHead + "{\"name\": \"\xff\xfe\"}]}", Outcome::Refused},
    Tricky{"deep arrays", repeat("[", 100000) + repeat("]", 100000), Outcome::Refused},
    Tricky{"deep children", kHead + repeat(R"({"name": "n", "children": [)", 5000) + repeat("]}", 5000) + "]}", Outcome::Refused},
    Tricky{"deep struct values", kHead + R"({"name": "A", "components": [{"type": "Probe", "node": )" +
                                     repeat(R"({"points": [[0,0,0],[1,1,1]], "children": [)", 200) + repeat("]}", 200) + "}]}]}",
           Outcome::Refused},
    Tricky{"deep grid", kHead + R"({"name": "A", "components": [{"type": "Probe", "grid": )" + repeat("[", 50) + repeat("]", 50) + "}]}]}",
           Outcome::Refused},
    Tricky{"number overflow", kHead + R"({"name": "A", "position": [1e400, 0, 0]}]})", Outcome::Refused},
    Tricky{"huge unsigned", kHead + R"({"name": "A", "layer": 18446744073709551615}]})", Outcome::Refused},
    Tricky{"negative zero", kHead + R"({"name": "A", "layer": -0}]})", Outcome::Loaded},
    Tricky{"self reference", kHead + R"({"name": "A", "components": [{"type": "Probe", "partner": ".", "rows": ["."]}]}]})", Outcome::Loaded},
    Tricky{"references in a cycle", kHead + R"({"name": "A", "components": [{"type": "Probe", "partner": "/B", "rows": ["/B"]}]},
                                               {"name": "B", "components": [{"type": "Probe", "partner": "/A", "rows": ["/A"]}]}]})",
           Outcome::Loaded},
    Tricky{"up and down", kHead + R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "rows": ["../../A/./B/.."]}]}]}]})",
           Outcome::Loaded},
    Tricky{"up out of a template", kHead + R"({"template": "Bar", "fields": {"Probe": {"target": "Pivot/Tip/../../..", "rows": ["."]}}}]})",
           Outcome::RefusedWhenBuilt},
    Tricky{"a thousand objects", kHead + [] {
               std::string s;
               // JSON allows no trailing comma, so one goes before each object except the first.
               // The names run from B0 to B999.
               for (int i = 0; i < 1000; ++i) s += std::string(i ? "," : "") + R"({"template": "Bar", "name": "B)" + std::to_string(i) + "\"}";
               return s;
           }() + "]}",
           Outcome::Loaded},
    Tricky{"duplicate keys", kHead + R"({"name": "A", "name": "B"}]})", Outcome::Loaded},
    Tricky{"name of a key object", kHead + R"({"name": "..", "children": []}]})", Outcome::Refused},
    Tricky{"trailing garbage", R"({"format": 1, "objects": []} x)", Outcome::Refused}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
