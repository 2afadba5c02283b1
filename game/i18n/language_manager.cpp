/*
 * Creates the single LanguageManager on first use and keeps the chosen table's texts, script and
 * code in it, so a later change of device language has no effect until the next run.
 */
#include "game/i18n/language_manager.h"

#include "engine/app/system_language.h"
#include "game/i18n/language_tables.h"

namespace RolvexGame::Localization {

std::unique_ptr<LanguageManager> LanguageManager::instance;

LanguageManager& LanguageManager::getInstance() {
    if (!instance) instance.reset(new LanguageManager());
    return *instance;
}

LanguageManager::LanguageManager() {
    const LanguageTable& table = languageTableFor(engine::systemLanguage());
    languageTexts = table.create();
    textScript = table.script;
    // The view points at a string literal in the table, so it needs no copy.
    code = table.code;
}

std::string LanguageManager::getLocale() const {
    // Two tables are named for their script, not their language.
    if (code == "tw") return "zh_Hant";
    if (code == "zh") return "zh_Hans";
    return std::string(code);
}

} // namespace RolvexGame::Localization
