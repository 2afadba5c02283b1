/*
 * Checks which font files serve each script, which characters they lack, and when faces are
 * opened. The library holds a chain of faces per script, tried in order, and TextRasterizer
 * measures through it, so some tests watch the library's open count while measuring. Errors arrive
 * as TextError when a font is used, not when the library is made. The expected results need the
 * Noto fonts installed on the machine.
 */
#include "engine/text/font_library.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/text_rasterizer.h"

namespace {

using engine::FontLibrary;
using engine::TextScript;

struct FaceCase {
    TextScript script;
    std::vector<std::pair<std::string, int>> files;  // file name and face index, first choice first
};

TEST(FontLibrary, FindsTheBoldNotoFaceOfEachScript) {
    // Thai has two faces because its own lacks Latin letters and digits. A .ttc file holds several
    // faces, so for Han the index matters as much as the file name.
    const FaceCase cases[] = {
        {TextScript::Latin, {{"NotoSans-Bold.ttf", 0}}},
        {TextScript::Greek, {{"NotoSans-Bold.ttf", 0}}},
        {TextScript::Cyrillic, {{"NotoSans-Bold.ttf", 0}}},
        {TextScript::Thai, {{"NotoSansThai-Bold.ttf", 0}, {"NotoSans-Bold.ttf", 0}}},
        {TextScript::Han, {{"NotoSansCJK-Bold.ttc", 2}}},
    };
    // Both ways of loading must give the same faces.
    for (engine::FontSetUp setUp : {engine::FontSetUp::AtFirstLookup, engine::FontSetUp::InBackground}) {
        FontLibrary fonts(FontLibrary::defaultChains(), setUp);
        for (const FaceCase& c : cases) {
            const std::vector<engine::FontFace>& faces = fonts.faces(c.script);
            // Stops here on a mismatch, since the loop below indexes the expected files by the
            // same i.
            ASSERT_EQ(faces.size(), c.files.size()) << engine::textScriptName(c.script);
            for (std::size_t i = 0; i < faces.size(); ++i) {
                // Only the file name is compared; the folder differs between systems.
                EXPECT_EQ(std::filesystem::path(faces[i].file).filename(), c.files[i].first);
                EXPECT_EQ(faces[i].index, c.files[i].second) << faces[i].file;
                EXPECT_EQ(faces[i].style, "Bold") << faces[i].file;
            }
        }
    }
    // Made to load in the background and never asked: the load is waited for and let go.
    FontLibrary unused(FontLibrary::defaultChains(), engine::FontSetUp::InBackground);
}

TEST(FontLibrary, AMissingFontIsAnErrorNamingItsPattern) {
    // Only Latin has a chain here, and its font does not exist. Making the library succeeds all
    // the same; each use below has to throw.
    FontLibrary fonts({{TextScript::Latin, {{"Rolvex Missing Sans"}}}});
    engine::TextRasterizer rasterizer(fonts);
    try {
        rasterizer.measure("CLAIM", {});
        FAIL() << "measured with a font that is not installed";
    } catch (const engine::TextError& error) {
        // The chain gives only the family; the message shows the full pattern searched for, with
        // the weight.
        EXPECT_NE(std::string(error.what()).find("'Rolvex Missing Sans:bold'"), std::string::npos) << error.what();
    }
    try {
        fonts.missingCharacters("ด่าน", TextScript::Thai);
        FAIL() << "used a script without fonts";
    } catch (const engine::TextError& error) {
        EXPECT_NE(std::string(error.what()).find("Thai"), std::string::npos) << error.what();
    }
}

struct CoverageCase {
    TextScript script;
    std::string text;
    // Each missing character once, in order of first appearance: "กขก" gives "กข".
    std::u32string missing;
};

TEST(FontLibrary, ReportsEachCharacterNoFaceDraws) {
    const CoverageCase cases[] = {
        {TextScript::Latin, "Hello, world! 0123456789 {0} %", U""},
        {TextScript::Latin, "ĂÂÎȘȚ ĞİŞ ŁŻŹ ĚŘŮ ÆØÅ ẤỖỆỮ đ", U""},
        {TextScript::Greek, "ΕΠΙΠΕΔΟ; Όροι", U""},
        {TextScript::Cyrillic, "УРОВЕНЬ ЗАВЪРШЕНО ё", U""},
        {TextScript::Latin, "กขก", U"กข"},
        {TextScript::Latin, "A中B中", U"中"},
        // The Thai face has no Latin letters or digits; the next face draws them.
        {TextScript::Thai, "ผ่านด่าน 12 สำเร็จ Rolvex GDPR?", U""},
        {TextScript::Thai, "中", U"中"},
        {TextScript::Han, "第12关已完成！《隐私政策》（IronSource）", U""},
        {TextScript::Latin, "\t\n\r\x01\x7f\u0085", U""},  // control characters need no glyph
    };
    FontLibrary fonts;
    for (const CoverageCase& c : cases) {
        std::vector<char32_t> missing = fonts.missingCharacters(c.text, c.script);
        EXPECT_EQ(std::u32string(missing.begin(), missing.end()), c.missing) << c.text;
    }
}

TEST(FontLibrary, RejectsBrokenUtf8) {
    FontLibrary fonts;
    // A byte that never occurs in UTF-8, a lead byte with nothing after it, and an overlong
    // three-byte form of zero.
    for (const char* text : {"A\xff", "A\xc3", "\xe0\x80\x80"}) {
        EXPECT_THROW(fonts.missingCharacters(text, TextScript::Latin), engine::TextError) << text;
    }
}

TEST(FontLibrary, OpensEachFaceOnceWhenFirstNeededAndAtEverySize) {
    FontLibrary fonts;
    engine::TextRasterizer rasterizer(fonts);
    EXPECT_EQ(fonts.openFontCount(), 0u);
    const int small = rasterizer.measure("LEVEL", {TextScript::Latin, 32}).width;
    rasterizer.measure("УРОВЕНЬ", {TextScript::Cyrillic, 32});  // the same face
    EXPECT_EQ(fonts.openFontCount(), 1u);
    const int big = rasterizer.measure("LEVEL", {TextScript::Latin, 48}).width;
    EXPECT_EQ(fonts.openFontCount(), 1u) << "a new size is the same face";
    // 48 is one and a half times 32; asking for just over 5/4 leaves room for rounding.
    EXPECT_GT(big, small * 5 / 4);
    // One open face serves all sizes, so a size left over from the last call would show up here as
    // a wrong width.
    EXPECT_EQ(rasterizer.measure("LEVEL", {TextScript::Latin, 32}).width, small) << "back to the first size";

    rasterizer.measure("ด่าน 5", {TextScript::Thai, 32});  // the Thai face, and Noto Sans for the digit
    // Noto Sans was already open from the Latin text, so only the Thai face is added.
    EXPECT_EQ(fonts.openFontCount(), 2u) << "the Chinese face stays closed";
    // This text mixes two faces, and both have to follow each change of size: 20, then 40, then 20
    // again.
    const int thai = rasterizer.measure("ด่าน 5", {TextScript::Thai, 20}).width;
    EXPECT_LT(thai, rasterizer.measure("ด่าน 5", {TextScript::Thai, 40}).width);
    EXPECT_EQ(rasterizer.measure("ด่าน 5", {TextScript::Thai, 20}).width, thai);
    EXPECT_EQ(fonts.openFontCount(), 2u);
}

} // namespace
