/*
 * Renders the texts of the language tables and reports characters that the fonts of a table's
 * script lack. Each text is fetched through its key, filled in with a sample argument, checked
 * character by character and then rasterized at a fixed wrap width. Failures do not stop the
 * loops, so one run lists all gaps.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/text/font_library.h"
#include "engine/text/text_rasterizer.h"
#include "game/i18n/language_tables.h"

namespace {

using namespace RolvexGame::Localization;

// Encodes one code point as UTF-8 so that a failure can show the character itself. U+0E01 falls in
// the three-byte range and becomes E0 B8 81: the top 4 bits, then two groups of 6.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Every text as a screen shows it, in its language's faces, on a phone-wide panel.
TEST(LanguageGlyphs, EveryTextOfEveryTableIsDrawnWithoutMissingCharacters) {
    constexpr int WRAP_WIDTH = 620;
    engine::FontLibrary fonts;
    engine::TextRasterizer rasterizer(fonts);
    for (const LanguageTable& table : languageTables()) {
        std::unique_ptr<LanguageTexts> texts = table.create();
        for (const LanguageTextKey& key : LANGUAGE_TEXT_KEYS) {
            const std::string_view text = ((*texts).*key.text)();
            // The argument is passed to texts without a placeholder as well, since fmt ignores
            // unused arguments. The pattern is known only at run time, hence fmt::runtime.
            const std::string shown =
                fmt::format(fmt::runtime(text), key.name == "level_completed_key" ? "30" : "Rolvex");
            for (char32_t c : fonts.missingCharacters(shown, table.script)) {
                ADD_FAILURE() << table.code << "." << key.name << " needs U+" << fmt::format("{:04X}", std::uint32_t(c))
                              << " '" << utf8(c) << "', which the " << engine::textScriptName(table.script)
                              << " fonts lack";
            }
            engine::TextBitmap bitmap = rasterizer.rasterize(shown, {table.script, 40, WRAP_WIDTH});
            // One fully opaque pixel is enough to prove that something was drawn.
            EXPECT_TRUE(std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint8_t a) { return a == 255; }))
                << table.code << "." << key.name << " drew nothing";
            EXPECT_LE(bitmap.width, WRAP_WIDTH) << table.code << "." << key.name;
        }
    }
}

} // namespace
