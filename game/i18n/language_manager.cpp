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
}

} // namespace RolvexGame::Localization
