/*
 * Checks that the language manager picks its table from the device language on first use and then
 * keeps it. Each case runs in a child process that overrides the language, asks for the manager
 * and reports through its exit code.
 */
#include "game/i18n/language_manager.h"

#include <cstdlib>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/app/system_language.h"
#include "game/i18n/language_tables.h"

namespace {

using engine::SystemLanguage;
using namespace RolvexGame::Localization;

// Aborting on an unknown code ends the child by a signal, so a mistyped case cannot pass as exit
// code 0.
const LanguageTable& tableWithCode(std::string_view code) {
    for (const LanguageTable& table : languageTables()) {
        if (table.code == code) return table;
    }
    std::abort();
}

// The first request fixes the table for the run, so each case runs in a fresh process.
TEST(LanguageManagerDeathTest, ChoosesTheTableOnceFromTheDeviceLanguage) {
    // This style runs the test program anew for the child instead of only forking, so an instance
    // made earlier in the parent is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        SystemLanguage device;
        std::string_view code;
    };
    for (Case c : {Case{SystemLanguage::Portuguese, "pt"}, Case{SystemLanguage::ChineseTraditional, "tw"},
                   Case{SystemLanguage::Chinese, "en"}, Case{SystemLanguage::Thai, "th"}}) {
        // Failures recorded inside the child would not reach the parent, so both findings are
        // folded into the exit code. The texts are compared by their dynamic type.
        EXPECT_EXIT(
            {
                engine::overrideSystemLanguage(c.device);
                LanguageManager& manager = LanguageManager::getInstance();
                const LanguageTable& expected = tableWithCode(c.code);
                bool right = typeid(manager.getLanguageTexts()) == typeid(*expected.create()) &&
                             manager.getTextScript() == expected.script;
                // A later change of the device language waits for the next start.
                engine::overrideSystemLanguage(SystemLanguage::German);
                bool kept = &LanguageManager::getInstance() == &manager &&
                            typeid(LanguageManager::getInstance().getLanguageTexts()) == typeid(*expected.create());
                std::exit(right && kept ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << engine::systemLanguageName(c.device);
    }
}

} // namespace
