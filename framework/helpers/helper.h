#pragma once

#include <string>
#include <string_view>

// The game's one logging function, and decoding of the Base64 texts the game's constants hold.
class Helper {
public:
    // Writes to the platform log and so to its listeners: the log file and the first enabled
    // GuiDebugConsole.
    static void Log(std::string_view message);
    // Standard Base64 (padding optional, line breaks ignored) read as UTF-8 text. Throws
    // std::invalid_argument for any other character or a truncated group.
    static std::string base64decode(std::string_view base64EncodedData);
};
