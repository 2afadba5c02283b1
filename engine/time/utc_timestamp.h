#pragma once

#include <string>

namespace engine {

// The wall clock now, in UTC with milliseconds: "2026-12-25T01:02:03.456Z".
std::string utcTimestamp();

} // namespace engine
