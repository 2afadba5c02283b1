#include "framework/helpers/helper.h"

#include "engine/log/log.h"

#include <cstdint>
#include <stdexcept>

// The debug console hears the line as a listener of the platform log.
void Helper::Log(std::string_view message) { engine::Log::write(message); }

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string Helper::base64decode(std::string_view base64EncodedData) {
    std::string bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int symbols = 0;
    size_t padding = 0;
    for (char c : base64EncodedData) {
        if (c == '\n' || c == '\r') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        if (value < 0 || padding > 0) throw std::invalid_argument("not Base64 text");
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        ++symbols;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xff);
        }
    }
    // A lone symbol in the last group carries no whole byte; padding never exceeds the group.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0))
        throw std::invalid_argument("not Base64 text");
    return bytes;
}
