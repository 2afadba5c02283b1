/*
 * Checks the way from a locale string to a SystemLanguage in three steps: parsing a single code,
 * choosing among the locale variables passed in as plain data, and reading the real process
 * environment. The first two are table-driven and leave the environment alone. The last sets
 * variables through a scoped helper and also covers the process-wide override, which has to be
 * cleared again.
 */
#include "engine/app/system_language.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::SystemLanguage;

struct CodeCase {
    const char* code;
    SystemLanguage expected;
};

// Letter case, encoding and modifier make no difference. For Chinese an explicit script decides,
// then the region: zh_TW is Traditional, zh-Hant-CN stays Traditional despite CN, and zh_US
// remains plain Chinese because US settles neither.
TEST(ParseLanguageCode, ReadsTagsAndLocaleNames) {
    const CodeCase cases[] = {
        {"de", SystemLanguage::German},
        {"DE", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"sv_SE@euro", SystemLanguage::Swedish},
        {"en-US-u-ca-gregory", SystemLanguage::English},
        {"ja_JP", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese},
        {"zh_US", SystemLanguage::Chinese},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-hans-tw", SystemLanguage::ChineseSimplified},  // the script outranks the region
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
    };
    for (const CodeCase& c : cases) {
        engine::LanguageCodeResult result = engine::parseLanguageCode(c.code);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(result.language.has_value()) << c.code << ": " << result.error;
        EXPECT_EQ(*result.language, c.expected) << c.code;
        EXPECT_TRUE(result.error.empty()) << c.code;
    }
}

// Holds malformed codes as well as well-formed ones for languages that are not supported, such as
// "fi". Both kinds give no language and an error that quotes the code.
TEST(ParseLanguageCode, RejectsWhatNamesNoKnownLanguage) {
    for (const char* code : {"", "C", "x", "1234", "deutsch", "-de", "fi", "sr-Latn-RS"}) {
        engine::LanguageCodeResult result = engine::parseLanguageCode(code);
        EXPECT_FALSE(result.language.has_value()) << code;
        EXPECT_NE(result.error.find("language code"), std::string::npos) << code << ": " << result.error;
        if (*code) {
            EXPECT_NE(result.error.find(std::string("'") + code + "'"), std::string::npos) << result.error;
        }
    }
    EXPECT_NE(engine::parseLanguageCode("fi").error.find("zh-Hant"), std::string::npos)
        << "the message lists the codes that work";
}

struct EnvironmentCase {
    const char* what;
    engine::LocaleEnvironment environment;
    SystemLanguage expected;
};

TEST(SystemLanguageFromEnvironment, FollowsThePosixOrderAndTheLanguageList) {
    // The four strings stand for LC_ALL, LC_MESSAGES, LANG and LANGUAGE, in that order. LANGUAGE
    // is a colon-separated list searched from the left: "fi::de" passes over the unknown and the
    // blank entry and gives German. If nothing in it is known the locale decides, and with locale
    // C, POSIX or none at all the list is not consulted.
    const EnvironmentCase cases[] = {
        {"nothing set", {}, SystemLanguage::Unknown},
        {"LANG alone", {"", "", "de_DE.UTF-8", ""}, SystemLanguage::German},
        {"LC_MESSAGES over LANG", {"", "fr_FR.UTF-8", "de_DE.UTF-8", ""}, SystemLanguage::French},
        {"LC_ALL over both", {"es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", ""}, SystemLanguage::Spanish},
        {"LC_ALL=POSIX silences LANG", {"POSIX", "", "de_DE.UTF-8", ""}, SystemLanguage::Unknown},
        {"LANGUAGE over the locale", {"", "", "de_DE.UTF-8", "pt_BR:pt"}, SystemLanguage::Portuguese},
        {"LANGUAGE skips unknown entries", {"", "", "en_US.UTF-8", "fi::de"}, SystemLanguage::German},
        {"LANGUAGE without a known entry", {"", "", "pl_PL.UTF-8", "fi"}, SystemLanguage::Polish},
        {"LANGUAGE ignored in the C locale", {"", "", "C", "de"}, SystemLanguage::Unknown},
        {"LANGUAGE ignored with no locale", {"", "", "", "de"}, SystemLanguage::Unknown},
        {"C.UTF-8 is not C", {"", "", "C.UTF-8", "ru"}, SystemLanguage::Russian},
        {"C.UTF-8 names no language", {"", "", "C.UTF-8", ""}, SystemLanguage::Unknown},
        {"traditional Chinese", {"", "", "zh_TW.UTF-8", ""}, SystemLanguage::ChineseTraditional},
        {"an unlisted language", {"", "", "fi_FI.UTF-8", ""}, SystemLanguage::Unknown},
        {"garbage", {"", "", "???", ""}, SystemLanguage::Unknown},
    };
    for (const EnvironmentCase& c : cases) {
        EXPECT_EQ(engine::systemLanguageFromEnvironment(c.environment), c.expected) << c.what;
    }
}

// Sets one variable for the life of the object.
class ScopedEnvironment {
public:
    // Copies the old value before setenv, which may invalidate the pointer from getenv. The name
    // is kept as a pointer, so it must outlive the object; string literals do.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // A variable that was not set before is removed, which differs from leaving it set to a blank
    // value.
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguage, ReadsTheProcessEnvironmentUnlessOverridden) {
    // LC_ALL outranks LC_MESSAGES and LANG, so those can keep whatever the machine has. LANGUAGE
    // can outrank the locale and has to be fixed too.
    ScopedEnvironment all("LC_ALL", "it_IT.UTF-8");
    ScopedEnvironment list("LANGUAGE", "");
    EXPECT_EQ(engine::systemLanguage(), SystemLanguage::Italian);

    engine::overrideSystemLanguage(SystemLanguage::Thai);
    EXPECT_EQ(engine::systemLanguage(), SystemLanguage::Thai);
    // The override outlives this test unless it is removed, and later tests in the process would
    // go on seeing Thai.
    engine::overrideSystemLanguage(std::nullopt);
    EXPECT_EQ(engine::systemLanguage(), SystemLanguage::Italian);
}

} // namespace
