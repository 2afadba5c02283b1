/*
 * Keeps typed settings as text in a preference store and parses them back on reading. The bool,
 * int and list getters return the caller's default for empty text, and also for text that does not
 * parse, which they log. The parsers report failure as an empty optional, and lists are parsed
 * piece by piece with the rules for a single int.
 */
#include "framework/settings/default_settings_store_manager.h"

#include "framework/helpers/helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

namespace GameFramework::SettingsStore {

namespace {

// A fixed set of characters, so the result does not depend on the locale as std::isspace does.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's text and must not outlive it; text of nothing but spaces
// becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "tru" does not match "true". The casts are
    // needed because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// An empty log function is replaced by Helper::Log, so logUnparsable can call log_ without a
// check.
DefaultSettingsStoreManager::DefaultSettingsStoreManager(engine::PreferenceStore& preferenceStore,
                                                         LogFunction log)
    : preferenceStore_(preferenceStore), log_(log ? std::move(log) : LogFunction(Helper::Log)) {}

std::string DefaultSettingsStoreManager::getString(std::string_view key, std::string_view defaultValue) const {
    // Asks for the key itself, so a stored empty string is returned as it is, while the other
    // getters treat empty text as unset.
    if (!preferenceStore_.hasKey(key)) return std::string(defaultValue);
    return preferenceStore_.getString(key);
}

bool DefaultSettingsStoreManager::getBool(std::string_view key, bool defaultValue) const {
    const std::string text = preferenceStore_.getString(key);
    if (text.empty()) return defaultValue;
    if (auto value = parseBool(text)) return *value;
    logUnparsable(key, text, "a bool", defaultValue ? "True" : "False");
    return defaultValue;
}

int DefaultSettingsStoreManager::getInt(std::string_view key, int defaultValue) const {
    const std::string text = preferenceStore_.getString(key);
    if (text.empty()) return defaultValue;
    if (auto value = parseInt(text)) return *value;
    logUnparsable(key, text, "an int", std::to_string(defaultValue));
    return defaultValue;
}

std::vector<int> DefaultSettingsStoreManager::getIntList(std::string_view key,
                                                         const std::vector<int>& defaultValue) const {
    const std::string text = preferenceStore_.getString(key);
    if (text.empty()) return defaultValue;
    if (auto value = parseIntList(text)) return std::move(*value);
    logUnparsable(key, text, "a list of ints", intListToString(defaultValue));
    return defaultValue;
}

void DefaultSettingsStoreManager::saveString(std::string_view key, std::string_view value) {
    preferenceStore_.setString(key, value);
}

void DefaultSettingsStoreManager::saveBool(std::string_view key, bool value) {
    // parseBool reads both words back, in upper or lower case.
    preferenceStore_.setString(key, value ? "True" : "False");
}

void DefaultSettingsStoreManager::saveInt(std::string_view key, int value) {
    preferenceStore_.setString(key, std::to_string(value));
}

void DefaultSettingsStoreManager::saveIntList(std::string_view key, const std::vector<int>& value) {
    preferenceStore_.setString(key, intListToString(value));
}

// Separators go between numbers only, as parseIntList requires. An empty list becomes empty text,
// which getIntList answers with its default.
std::string DefaultSettingsStoreManager::intListToString(const std::vector<int>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += LIST_SEPARATOR;
        text += std::to_string(list[i]);
    }
    return text;
}

std::optional<std::vector<int>> DefaultSettingsStoreManager::parseIntList(std::string_view text) {
    // Every piece counts, so "1;;2" or a separator at either end is malformed.
    std::vector<int> list;
    while (true) {
        const size_t separator = text.find(LIST_SEPARATOR);
        // For the last piece separator is npos, so substr takes all that is left. "3;-4" yields 3
        // in the first round and -4 in the second, which returns the list.
        auto value = parseInt(text.substr(0, separator));
        if (!value) return std::nullopt;
        list.push_back(*value);
        if (separator == std::string_view::npos) return list;
        // Skips the piece and its separator. After a trailing separator this leaves empty text,
        // which parseInt rejects in the next round.
        text.remove_prefix(separator + 1);
    }
}

std::optional<int> DefaultSettingsStoreManager::parseInt(std::string_view text) {
    text = trim(text);
    bool negative = false;
    // Takes one sign at most. Trimming is already done, so "- 5" fails the digit check below
    // because of its inner space.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Needed besides from_chars, which accepts a minus sign of its own and would let "--5" through
    // as 5.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Wider than a 32-bit int, so the magnitude of "-2147483648" fits before the sign is applied.
    // Digits too many even for 64 bits make from_chars report an error.
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The range is checked after the sign is applied: with a 32-bit int "-2147483648" passes and
    // "2147483648" does not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> DefaultSettingsStoreManager::parseBool(std::string_view text) {
    text = trim(text);
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

void DefaultSettingsStoreManager::logUnparsable(std::string_view key, std::string_view text,
                                                std::string_view type, std::string_view defaultText) const {
    // The text came from outside the game: quote it escaped and cut short so it cannot forge lines.
    constexpr size_t shownLength = 64;
    // The cut counts bytes before escaping, so the quoted form can be longer. A text of 70 bytes
    // shows its first 64 followed by "...", one of exactly 64 is shown whole without dots.
    const std::string_view shown = text.substr(0, shownLength);
    log_(fmt::format("Settings: key \"{}\" holds {:?}{}, which is not {}; using the default \"{}\"", key, shown,
                     text.size() > shownLength ? "..." : "", type, defaultText));
}

} // namespace GameFramework::SettingsStore
