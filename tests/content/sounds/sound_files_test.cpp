#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace {

std::filesystem::path sourceDir() { return ROLVEX_SOURCE_DIR; }

// The committed sounds and music are what scripts/make_sounds.py synthesises.
TEST(SoundFiles, FilesMatchTheirGenerator) {
    auto python = testsupport::run("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0) GTEST_SKIP() << "no python3 to run the sound generator";
    auto check = testsupport::run("/usr/bin/env", {"python3", (sourceDir() / "scripts" / "make_sounds.py").string(), "--check"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

} // namespace
