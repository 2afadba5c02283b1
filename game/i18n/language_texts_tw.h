#pragma once

#include "game/i18n/language_texts_zh.h"

namespace RolvexGame::Localization {

// Chinese in the traditional script. Shows the simplified texts, unchanged.
class LanguageTexts_tw final : public LanguageTexts_zh {};

} // namespace RolvexGame::Localization
