// The pieces of C++20 the game uses that emscripten's libc++ 13 lacks, so the game's code stays
// the same for both builds. Each goes as soon as the toolchain has it.
#pragma once

#ifdef __cplusplus
#include <version>  // defines _LIBCPP_VERSION
#endif

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

namespace std {

// Floating-point from_chars: strtod on a bounded copy, which is locale "C" on the web. Like
// the standard one it takes no leading '+' or space, and reports out-of-range values.
template <class T>
inline from_chars_result rolvex_from_chars_float(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || parsed > numeric_limits<T>::max() || parsed < -numeric_limits<T>::max())
        return {stop, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, errc{}};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return rolvex_from_chars_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return rolvex_from_chars_float(first, last, value);
}

namespace ranges {
template <class Range, class T> inline auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}
} // namespace ranges

} // namespace std
#endif
