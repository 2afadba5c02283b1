// The input-script fuzz target's entry point, built into the normal tests so that it keeps
// compiling, and fed its corpus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#define INPUT_SCRIPT_FUZZ_NO_ENTRY
#include "fuzz/input_script_fuzz.cpp"

namespace {

TEST(InputScriptFuzzTarget, CorpusIsReadOrRefusedAsItsNamesSay) {
    namespace fs = std::filesystem;
    int seen = 0;
    for (auto& entry : fs::directory_iterator(fs::path(ROLVEX_SOURCE_DIR) / "fuzz" / "corpus" / "input_scripts")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(input_script_fuzz::run(text.str()),
                  name.starts_with("ok_") ? input_script_fuzz::Outcome::Read : input_script_fuzz::Outcome::Refused)
            << name;
        ++seen;
    }
    EXPECT_GE(seen, 4);
}

} // namespace
