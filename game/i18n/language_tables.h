#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/app/system_language.h"
#include "engine/text/font_library.h"
#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// One of the game's text tables.
struct LanguageTable {
    std::string_view code;      // "en", "pt", "tw", ...
    engine::TextScript script;  // what its texts are drawn with
    std::unique_ptr<LanguageTexts> (*create)();
};

// All twenty, in the order of their codes.
const std::array<LanguageTable, 20>& languageTables();

// The table for a device language: English for every language without a table of its own,
// Chinese without a script included.
const LanguageTable& languageTableFor(engine::SystemLanguage language);

} // namespace RolvexGame::Localization
