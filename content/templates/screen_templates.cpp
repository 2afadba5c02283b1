/*
 * Fills the registry from the screen table, pairing each row's name with the build function of
 * that name.
 */
#include "content/templates/screen_templates.h"

#include <string>

#include "content/templates/template_names.h"
#include "engine/content/template_registry.h"

namespace content::templates {

void registerScreenTemplates(engine::TemplateRegistry& registry) {
// A row named X becomes registry.add("X", screens::buildX).
#define SCREEN(field, key, name) registry.add(#name, screens::build##name);
#include "game/screens/screens.inc"
#undef SCREEN
    registry.add(std::string(kCoinsRewardEffect), screens::buildCoinsRewardEffect);
}

} // namespace content::templates
