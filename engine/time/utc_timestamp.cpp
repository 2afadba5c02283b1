/*
 * Formats the system clock's current time as UTC text, cutting the nanoseconds to whole
 * milliseconds instead of rounding: 999,999,999 ns prints as .999.
 */
#include "engine/time/utc_timestamp.h"

#include <cstdio>
#include <ctime>

namespace engine {

std::string utcTimestamp() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ts.tv_nsec / 1000000);
    return buf;
}

} // namespace engine
