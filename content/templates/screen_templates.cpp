// Registers every screen's template (each is built in its own file under screens/) and the coin
// effect that flies to the counter.
#include "content/templates/screen_templates.h"

#include "content/templates/screens/screen_templates_internal.h"
#include "content/templates/template_names.h"
#include "engine/content/template_registry.h"

namespace content::templates {

void registerScreenTemplates(engine::TemplateRegistry& registry) {
    registry.add(std::string(kHomeView), screens::buildHomeView);
    registry.add(std::string(kLevelFailedView), screens::buildLevelFailedView);
    registry.add(std::string(kLevelCompletedView), screens::buildLevelCompletedView);
    registry.add(std::string(kLevelProgressView), screens::buildLevelProgressView);
    registry.add(std::string(kRateView), screens::buildRateView);
    registry.add(std::string(kGdprView), screens::buildGdprView);
    registry.add(std::string(kScoreView), screens::buildScoreView);
    registry.add(std::string(kCoinsRewardEffect), screens::buildCoinsRewardEffect);
}

} // namespace content::templates
