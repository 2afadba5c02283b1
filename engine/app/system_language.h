#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The user's language as the platform reports it. Chinese comes in three forms because devices
// report the script when they know it. Languages the game has no use for are Unknown.
enum class SystemLanguage {
    Unknown,
    Bulgarian,
    Catalan,
    Chinese,  // no script known
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    French,
    German,
    Greek,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// "Portuguese", "Chinese (Simplified)", ... for logs and messages.
std::string_view systemLanguageName(SystemLanguage language);

// The outcome of reading a language code given by a person (the --lang option).
struct LanguageCodeResult {
    std::optional<SystemLanguage> language;  // set when the code names a known language
    std::string error;                       // one line naming the code otherwise
};

// Reads "de", "pt-BR", "zh-Hans", "zh_CN", "zh-Hant", "zh_TW", "en_US.UTF-8", ... (case does
// not matter). Chinese follows the script when given, else the region (CN/SG/MY simplified,
// TW/HK/MO traditional); plain "zh" is Chinese without a script.
LanguageCodeResult parseLanguageCode(std::string_view code);

// The locale variables that decide the language of messages. Empty means unset, as POSIX has it.
struct LocaleEnvironment {
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
    std::string language;    // LANGUAGE: colon-separated list of preferences
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set names the locale. When that locale is
// set and is not "C"/"POSIX", a set LANGUAGE list takes precedence: its first entry that names a
// known language wins. Unknown when nothing names a known language.
SystemLanguage systemLanguageFromEnvironment(const LocaleEnvironment& environment);

// The process's own locale variables.
LocaleEnvironment readLocaleEnvironment();

// The language of this run: the override if one was set, otherwise the environment's.
SystemLanguage systemLanguage();
// Stands in for the device language from now on (the command line's --lang); nullopt goes back
// to the environment's.
void overrideSystemLanguage(std::optional<SystemLanguage> language);

} // namespace engine
