/*
 * Turns language tags and locale variables into one enum value. Codes given by a person and values
 * from the environment go through the same tag parser, which tells malformed tags, well-formed but
 * unlisted ones and known ones apart. The first path turns that difference into error texts, while
 * the second passes over whatever is not known. An override kept for the process is looked at
 * before the environment, which is read afresh on each call that finds no override.
 */
#include "engine/app/system_language.h"

#include <array>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {

namespace {

// Codes must be lower case, since the lookup compares them exactly with an already lowered tag.
struct KnownLanguage {
    std::string_view code;  // ISO 639-1
    SystemLanguage language;
};

// Chinese is resolved separately: its code alone does not say which script.
constexpr std::array<KnownLanguage, 24> KNOWN_LANGUAGES{{
    {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},
    {"de", SystemLanguage::German},    {"el", SystemLanguage::Greek},
    {"en", SystemLanguage::English},   {"es", SystemLanguage::Spanish},
    {"fr", SystemLanguage::French},    {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},
    {"nl", SystemLanguage::Dutch},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},   {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
}};

// These helpers compare plain ASCII ranges, so the C library's current locale cannot change how a
// tag is read.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True for an empty text, so callers check the length as well.
bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

// Unrecognized is a well-formed code absent from the table, such as "xx"; NotALanguage does not
// even have the shape of one. Only the error texts depend on the difference.
enum class TagKind { NotALanguage, Unrecognized, Known };

struct Identified {
    TagKind kind = TagKind::NotALanguage;
    SystemLanguage language = SystemLanguage::Unknown;
};

// Expects lowered input. The region counts only when no script was given: "zh-TW" is traditional,
// "zh-Hans-TW" simplified, and any other script gives plain Chinese whatever the region.
SystemLanguage chineseFor(std::string_view script, std::string_view region) {
    if (script == "hans") return SystemLanguage::ChineseSimplified;
    if (script == "hant") return SystemLanguage::ChineseTraditional;
    if (script.empty()) {
        if (region == "cn" || region == "sg" || region == "my") return SystemLanguage::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

// Accepts BCP 47 tags ("zh-Hant-TW") and POSIX locale names ("pt_BR.UTF-8@euro").
Identified identify(std::string_view tag) {
    // Cuts the encoding and modifier, so "pt_BR.UTF-8@euro" becomes "pt_BR"; with neither present
    // the whole tag stays.
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::string language, script, region;
    std::size_t position = 0;
    // The bound includes the size so that an empty tag still reaches the first-part check and is
    // refused. For "zh-Hant-TW" (size 10) the parts end at 2, 7 and 10, and position 11 then stops
    // the loop.
    for (int index = 0; position <= tag.size(); ++index) {
        std::size_t end = tag.find_first_of("-_", position);
        if (end == std::string_view::npos) end = tag.size();
        std::string_view part = tag.substr(position, end - position);
        position = end + 1;
        if (index == 0) {
            // This also refuses "C" and "POSIX", which are locale names without a language.
            if (part.size() < 2 || part.size() > 3 || !allOf(part, isAsciiLetter)) return {};
            language = lowered(part);
        } else if (part.size() <= 1) {
            break;  // an extension or a stray separator: nothing after it says more
        } else if (part.size() == 4 && allOf(part, isAsciiLetter) && script.empty() && region.empty()) {
            // A script is taken only before a region, so in "zh-TW-Hant" the last part is ignored
            // and the region decides.
            script = lowered(part);
        } else if (region.empty() && ((part.size() == 2 && allOf(part, isAsciiLetter)) ||
                                      (part.size() == 3 && allOf(part, isAsciiDigit)))) {
            // Only the first region counts; parts that fit neither form, such as longer variants,
            // are skipped without rejecting the tag.
            region = lowered(part);
        }
    }
    if (language == "zh") return {TagKind::Known, chineseFor(script, region)};
    for (const KnownLanguage& known : KNOWN_LANGUAGES) {
        if (known.code == language) return {TagKind::Known, known.language};
    }
    return {TagKind::Unrecognized, SystemLanguage::Unknown};
}

// The Chinese forms are appended by hand because the table leaves them out.
std::string knownCodes() {
    std::string codes;
    for (const KnownLanguage& known : KNOWN_LANGUAGES) {
        if (!codes.empty()) codes += ", ";
        codes += known.code;
    }
    return codes + ", zh, zh-Hans, zh-Hant";
}

// Merges unset and empty, since getenv returns null for an unset variable and a string cannot be
// built from null.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Returned by reference so that one static serves both setting and reading; it is built on first
// use, whatever the order of static initialization.
std::optional<SystemLanguage>& overriddenLanguage() {
    static std::optional<SystemLanguage> language;
    return language;
}

} // namespace

std::string_view systemLanguageName(SystemLanguage language) {
    // Having no default label lets compilers warn when a new enumerator lacks a case; the return
    // after the switch covers values outside the enum.
    switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::Bulgarian: return "Bulgarian";
    case SystemLanguage::Catalan: return "Catalan";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "Chinese (Simplified)";
    case SystemLanguage::ChineseTraditional: return "Chinese (Traditional)";
    case SystemLanguage::Czech: return "Czech";
    case SystemLanguage::Danish: return "Danish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::English: return "English";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Greek: return "Greek";
    case SystemLanguage::Hungarian: return "Hungarian";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Romanian: return "Romanian";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Swedish: return "Swedish";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Ukrainian: return "Ukrainian";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    }
    return "Unknown";
}

LanguageCodeResult parseLanguageCode(std::string_view code) {
    if (code.empty()) return {std::nullopt, "empty language code (expected e.g. de, pt-BR, zh-Hans)"};
    Identified identified = identify(code);
    switch (identified.kind) {
    case TagKind::Known: return {identified.language, {}};
    case TagKind::Unrecognized:
        return {std::nullopt, fmt::format("unknown language code '{}' (known: {})", code, knownCodes())};
    case TagKind::NotALanguage: break;
    }
    return {std::nullopt,
            fmt::format("'{}' is not a language code (expected e.g. de, pt-BR, zh-Hans)", code)};
}

// gettext's rules rather than SDL's preferred locales, which look at LANG and LANGUAGE only and
// so miss an LC_ALL or LC_MESSAGES that the rest of the desktop obeys.
SystemLanguage systemLanguageFromEnvironment(const LocaleEnvironment& environment) {
    // The first non-empty value wins even if it names no language: LC_ALL=C hides LANG=de_DE, and
    // the result is Unknown.
    const std::string& locale = !environment.lcAll.empty()        ? environment.lcAll
                                : !environment.lcMessages.empty() ? environment.lcMessages
                                                                  : environment.lang;
    // Nothing set is the C locale, which has no language and makes gettext ignore LANGUAGE.
    if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::Unknown;

    std::string_view preferences = environment.language;
    // With "xx:de:fr" the first entry is unlisted and skipped, and German is returned. Empty
    // entries between colons are skipped the same way.
    while (!preferences.empty()) {
        std::size_t colon = preferences.find(':');
        Identified entry = identify(preferences.substr(0, colon));
        if (entry.kind == TagKind::Known) return entry.language;
        // The last entry needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would not end.
        preferences = colon == std::string_view::npos ? std::string_view() : preferences.substr(colon + 1);
    }
    // Reached when LANGUAGE is empty or names nothing known. "C.UTF-8" gets past the exact
    // comparison above, but its one-letter code makes it Unknown here.
    Identified identified = identify(locale);
    return identified.kind == TagKind::Known ? identified.language : SystemLanguage::Unknown;
}

LocaleEnvironment readLocaleEnvironment() {
    return {environmentValue("LC_ALL"), environmentValue("LC_MESSAGES"), environmentValue("LANG"),
            environmentValue("LANGUAGE")};
}

SystemLanguage systemLanguage() {
    // Tests whether an override is present, not its value, so an override of Unknown also wins
    // over the environment.
    if (overriddenLanguage()) return *overriddenLanguage();
    return systemLanguageFromEnvironment(readLocaleEnvironment());
}

void overrideSystemLanguage(std::optional<SystemLanguage> language) { overriddenLanguage() = language; }

} // namespace engine
