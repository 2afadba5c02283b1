#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/font_library.h"
#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Chooses the text table once per run, from the device language, when a screen first asks.
// All calls come from the main thread.
class LanguageManager {
public:
    static LanguageManager& getInstance();

    const LanguageTexts& getLanguageTexts() const { return *languageTexts; }
    // What the chosen table's texts are drawn with.
    engine::TextScript getTextScript() const { return textScript; }
    // The chosen table's locale, as dates and numbers are written in it ("en", "th", "zh_Hant").
    std::string getLocale() const;

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

private:
    LanguageManager();

    std::unique_ptr<LanguageTexts> languageTexts;
    engine::TextScript textScript;
    std::string_view code;

    // Lives until the application ends, across scene loads.
    static std::unique_ptr<LanguageManager> instance;
};

} // namespace RolvexGame::Localization
