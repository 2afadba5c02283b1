/*
 * Formats a point in time as a full calendar date through ICU and returns it as UTF-8, or an empty
 * string when ICU supplies no formatter.
 */
#include "engine/app/long_date.h"

#include <memory>
#include <string>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace engine {

std::string fullDateUtc(std::chrono::system_clock::time_point when, std::string_view locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icu::Locale(std::string(locale).c_str())));
    if (!format) return {};
    // Without this ICU uses the default time zone, which could shift the date by a day.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    icu::UnicodeString text;
    format->format(static_cast<UDate>(ms), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace engine
