/*
 * Checks the set of language tables: which one a device language selects, the script each is drawn
 * in, and the form of the texts. The text checks create a table's texts and call each getter
 * through LANGUAGE_TEXT_KEYS, so a key added to that list is covered without a change here, unless
 * it takes an argument.
 */
#include "game/i18n/language_tables.h"

#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/i18n/language_texts_zh.h"

namespace {

using engine::SystemLanguage;
using namespace RolvexGame::Localization;

struct SelectionCase {
    SystemLanguage device;
    std::string_view code;
};

TEST(LanguageTables, EachDeviceLanguageGetsItsTableAndEveryOtherGetsEnglish) {
    // The three Chinese values are distinct: Traditional gives "tw", Simplified gives "zh", and
    // plain Chinese falls back to English.
    const SelectionCase cases[] = {
        {SystemLanguage::Bulgarian, "bg"},  {SystemLanguage::Czech, "cs"},
        {SystemLanguage::Danish, "da"},     {SystemLanguage::German, "de"},
        {SystemLanguage::Greek, "el"},      {SystemLanguage::English, "en"},
        {SystemLanguage::Spanish, "es"},    {SystemLanguage::French, "fr"},
        {SystemLanguage::Indonesian, "id"}, {SystemLanguage::Italian, "it"},
        {SystemLanguage::Dutch, "nl"},      {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Portuguese, "pt"}, {SystemLanguage::Romanian, "ro"},
        {SystemLanguage::Russian, "ru"},    {SystemLanguage::Thai, "th"},
        {SystemLanguage::Turkish, "tr"},    {SystemLanguage::ChineseTraditional, "tw"},
        {SystemLanguage::Vietnamese, "vi"}, {SystemLanguage::ChineseSimplified, "zh"},
        // No table of their own.
        {SystemLanguage::Chinese, "en"},    {SystemLanguage::Japanese, "en"},
        {SystemLanguage::Korean, "en"},     {SystemLanguage::Hungarian, "en"},
        {SystemLanguage::Swedish, "en"},    {SystemLanguage::Ukrainian, "en"},
        {SystemLanguage::Catalan, "en"},    {SystemLanguage::Unknown, "en"},
    };
    for (const SelectionCase& c : cases) {
        EXPECT_EQ(languageTableFor(c.device).code, c.code) << engine::systemLanguageName(c.device);
    }
}

TEST(LanguageTables, TwentyTablesEachWithItsOwnCodeAndScript) {
    // The set drops repeats, so if two of twenty tables shared a code it would hold 19.
    std::set<std::string_view> codes;
    for (const LanguageTable& table : languageTables()) codes.insert(table.code);
    EXPECT_EQ(codes.size(), 20u);
    struct ScriptCase {
        std::string_view code;
        engine::TextScript script;
    };
    for (ScriptCase c : {ScriptCase{"bg", engine::TextScript::Cyrillic}, ScriptCase{"ru", engine::TextScript::Cyrillic},
                         ScriptCase{"el", engine::TextScript::Greek}, ScriptCase{"th", engine::TextScript::Thai},
                         ScriptCase{"zh", engine::TextScript::Han}, ScriptCase{"tw", engine::TextScript::Han},
                         ScriptCase{"vi", engine::TextScript::Latin}, ScriptCase{"tr", engine::TextScript::Latin}}) {
        // begin() and end() come from separate calls, so languageTables() has to give access to
        // the same sequence each time.
        const auto* table = std::find_if(languageTables().begin(), languageTables().end(),
                                         [&](const LanguageTable& t) { return t.code == c.code; });
        // ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(table, languageTables().end()) << c.code;
        EXPECT_EQ(table->script, c.script) << c.code;
    }
}

// Names the keys whose text holds "{0}". A new text with a placeholder must be added here, or the
// placeholder test expects none in it.
bool takesAnArgument(std::string_view key) {
    return key == "level_completed_key" || key == "gdpr_title_key" || key == "gdpr_body_key";
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(LanguageTables, EveryTextIsThereWithItsPlaceholderExactlyWhereEnglishHasOne) {
    for (const LanguageTable& table : languageTables()) {
        std::unique_ptr<LanguageTexts> texts = table.create();
        for (const LanguageTextKey& key : LANGUAGE_TEXT_KEYS) {
            // `key.text` is a pointer to a member function, called on this language's object. The
            // view is used only while `texts` is alive.
            const std::string_view text = ((*texts).*key.text)();
            SCOPED_TRACE(fmt::format("{}.{}: \"{}\"", table.code, key.name, text));
            EXPECT_FALSE(text.empty());
            // Spaces at either end would shift centred text or double up when texts are joined.
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
            EXPECT_EQ(count(text, "{0}"), takesAnArgument(key.name) ? 1u : 0u);
            // Together with the next line this ties every brace to a "{0}". In "{0} {1}" there are
            // two opening braces but one "{0}", so a stray index, a format specifier or a lone
            // brace fails.
            EXPECT_EQ(count(text, "{"), count(text, "{0}"));
            EXPECT_EQ(count(text, "}"), count(text, "{0}"));
            if (takesAnArgument(key.name)) {
                // Formats for real as well, since matching counts alone do not show that the
                // argument ends up in the text.
                const std::string shown = fmt::format(fmt::runtime(text), "Rolvex");
                EXPECT_EQ(count(shown, "Rolvex"), 1u);
                EXPECT_EQ(shown.find('{'), std::string::npos);
            }
        }
    }
}

TEST(LanguageTables, TheConsentTitleIsTheProductNameAndGdprEverywhere) {
    for (const LanguageTable& table : languageTables()) {
        // The temporary table object lives until the end of the full expression, so its text is
        // still valid while it is formatted.
        EXPECT_EQ(fmt::format(fmt::runtime(table.create()->gdpr_title_key()), "Rolvex"), "Rolvex GDPR") << table.code;
    }
}

TEST(LanguageTables, TraditionalChineseShowsTheSimplifiedTexts) {
    const LanguageTable& traditional = languageTableFor(SystemLanguage::ChineseTraditional);
    std::unique_ptr<LanguageTexts> tw = traditional.create();
    LanguageTexts_zh zh;
    for (const LanguageTextKey& key : LANGUAGE_TEXT_KEYS) {
        // Compared text by text against a directly built Simplified table, so one entry that
        // differs is reported by its key.
        EXPECT_EQ(((*tw).*key.text)(), (zh.*key.text)()) << key.name;
    }
    // Guards against an empty success: the two would also agree if both had fallen back to
    // English.
    EXPECT_NE(tw->claim_key(), languageTableFor(SystemLanguage::English).create()->claim_key());
}

} // namespace
