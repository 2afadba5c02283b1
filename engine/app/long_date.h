#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// The calendar date of `when` in UTC as the locale writes it in full: weekday, day, month name
// and year, no time ("Friday, December 25, 2026"; "วันศุกร์ที่ 25 ธันวาคม พ.ศ. 2569"). `locale` is an
// ICU locale name ("en", "th", "zh_Hant"); one ICU does not know falls back to its root form.
std::string fullDateUtc(std::chrono::system_clock::time_point when, std::string_view locale);

} // namespace engine
