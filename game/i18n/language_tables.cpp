/*
 * Lists the game's text tables and picks one for a device language. The pick takes two steps:
 * codeFor turns the language into a short code, then languageTableFor searches TABLES for that
 * code. The switch and the array must therefore agree, since the search relies on finding an
 * entry. Listing or choosing a table creates no texts; that happens when a caller runs the entry's
 * create function.
 */
#include "game/i18n/language_tables.h"

#include <algorithm>

#include "game/i18n/language_texts_bg.h"
#include "game/i18n/language_texts_cs.h"
#include "game/i18n/language_texts_da.h"
#include "game/i18n/language_texts_de.h"
#include "game/i18n/language_texts_el.h"
#include "game/i18n/language_texts_en.h"
#include "game/i18n/language_texts_es.h"
#include "game/i18n/language_texts_fr.h"
#include "game/i18n/language_texts_id.h"
#include "game/i18n/language_texts_it.h"
#include "game/i18n/language_texts_nl.h"
#include "game/i18n/language_texts_pl.h"
#include "game/i18n/language_texts_pt.h"
#include "game/i18n/language_texts_ro.h"
#include "game/i18n/language_texts_ru.h"
#include "game/i18n/language_texts_th.h"
#include "game/i18n/language_texts_tr.h"
#include "game/i18n/language_texts_tw.h"
#include "game/i18n/language_texts_vi.h"
#include "game/i18n/language_texts_zh.h"

namespace RolvexGame::Localization {

namespace {

// Gives every table class a function of one and the same type, so its address fits
// LanguageTable::create. The caller owns the new object through the base class.
template <typename Table>
std::unique_ptr<LanguageTexts> create() {
    return std::make_unique<Table>();
}

using engine::TextScript;

// The size is repeated in the return type of languageTables, so a new table means changing both.
// Too many entries fail to compile, but too few would leave a last entry with an empty code and a
// null create.
const std::array<LanguageTable, 20> TABLES{{
    {"bg", TextScript::Cyrillic, create<LanguageTexts_bg>},
    {"cs", TextScript::Latin, create<LanguageTexts_cs>},
    {"da", TextScript::Latin, create<LanguageTexts_da>},
    {"de", TextScript::Latin, create<LanguageTexts_de>},
    {"el", TextScript::Greek, create<LanguageTexts_el>},
    {"en", TextScript::Latin, create<LanguageTexts_en>},
    {"es", TextScript::Latin, create<LanguageTexts_es>},
    {"fr", TextScript::Latin, create<LanguageTexts_fr>},
    {"id", TextScript::Latin, create<LanguageTexts_id>},
    {"it", TextScript::Latin, create<LanguageTexts_it>},
    {"nl", TextScript::Latin, create<LanguageTexts_nl>},
    {"pl", TextScript::Latin, create<LanguageTexts_pl>},
    {"pt", TextScript::Latin, create<LanguageTexts_pt>},
    {"ro", TextScript::Latin, create<LanguageTexts_ro>},
    {"ru", TextScript::Cyrillic, create<LanguageTexts_ru>},
    {"th", TextScript::Thai, create<LanguageTexts_th>},
    {"tr", TextScript::Latin, create<LanguageTexts_tr>},
    {"tw", TextScript::Han, create<LanguageTexts_tw>},
    {"vi", TextScript::Latin, create<LanguageTexts_vi>},
    {"zh", TextScript::Han, create<LanguageTexts_zh>},
}};

// Every code returned here needs an entry in TABLES. Adding a language takes a case here, an entry
// there and its text class.
std::string_view codeFor(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
    case SystemLanguage::Bulgarian: return "bg";
    case SystemLanguage::Czech: return "cs";
    case SystemLanguage::Danish: return "da";
    case SystemLanguage::German: return "de";
    case SystemLanguage::Greek: return "el";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::French: return "fr";
    case SystemLanguage::Indonesian: return "id";
    case SystemLanguage::Italian: return "it";
    case SystemLanguage::Dutch: return "nl";
    case SystemLanguage::Polish: return "pl";
    case SystemLanguage::Portuguese: return "pt";
    case SystemLanguage::Romanian: return "ro";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Thai: return "th";
    case SystemLanguage::Turkish: return "tr";
    case SystemLanguage::ChineseTraditional: return "tw";
    case SystemLanguage::Vietnamese: return "vi";
    case SystemLanguage::ChineseSimplified: return "zh";
    // English has no case of its own: it arrives here together with the languages that have no
    // table.
    default: return "en";
    }
}

} // namespace

const std::array<LanguageTable, 20>& languageTables() { return TABLES; }

const LanguageTable& languageTableFor(engine::SystemLanguage language) {
    const std::string_view code = codeFor(language);
    // The result is dereferenced without comparing it to end(), which holds because all twenty
    // codes that codeFor can return are in TABLES. Thai, for example, gives "th", found at index
    // 15.
    return *std::find_if(TABLES.begin(), TABLES.end(), [&](const LanguageTable& table) { return table.code == code; });
}

} // namespace RolvexGame::Localization
