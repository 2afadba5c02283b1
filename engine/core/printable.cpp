#include "engine/core/printable.h"

#include <cstdint>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (0 when it is not one), and its
// code point.
std::size_t utf8Sequence(std::string_view s, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) return codePoint = lead, 1;
    if ((lead & 0xE0) == 0xC0) length = 2, codePoint = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, codePoint = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, codePoint = lead & 0x07, min = 0x10000;
    else return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are how filters get bypassed.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

void appendEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        if (length == 0 || control) {
            // A C1 control spelled in UTF-8 is escaped byte by byte, like any other bad byte.
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i) appendEscape(out, static_cast<unsigned char>(text[i]));
            text.remove_prefix(bytes);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

} // namespace engine
