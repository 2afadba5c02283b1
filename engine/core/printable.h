#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from a file or the command line made safe to quote in a message: control bytes (C0, DEL,
// the C1 range), bytes that are not UTF-8 and NUL come out as visible \xNN escapes, so a name
// cannot move the cursor, clear the terminal or start a forged line. Valid UTF-8 text (Thai,
// Chinese, accents) is kept as it is, and cleaning cleaned text changes nothing.
std::string printable(std::string_view text);

} // namespace engine
