// The consent screen: over everything, the terms and privacy links, a check mark to tick and OK.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "game/screens/gdpr/gdpr_view_script.h"

namespace content::templates::screens {

using namespace kit;

void buildGdprView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::GdprViewScript>(root);
    shade(root, {0.90f, 0.95f, 1.0f, 1.0f});
    engine::SceneObject& area = safeArea(root);

    // Top to bottom in a 1280-unit column, each in a band of its own: badge, title, the body
    // (room for the longest translation), the two links one under the other (each has the width
    // for its longest translation on one line), the footer, the tick and OK.
    engine::Image& badge = panel(area, "Badge", {kTop, {0, -100}, {130, 130}}, kBlue, 65, 8);
    badge.outlineColor = kWhite;
    icon(badge.sceneObject(), "Shield", engine::UiIcon::Shield, {kCenter, {0, 0}, {80, 80}});
    view.titleText = &line(area, "Title", {kTop, {0, -215}, {640, 70}}, 50, kInk);
    view.bodyText = &label(area, "Body", {kTop, {0, -462}, {650, 410}}, 29, kInk);

    ButtonParts terms = button(area, "TermsButton", {kCenter, {0, -62}, {640, 56}}, {1.0f, 1.0f, 1.0f, 0.0f},
                               engine::UiIcon::None, 32);
    terms.label->color = kBlue;
    view.termsText = terms.label;
    terms.button.onClick.addListener([&view] { view.onTermsClick(); });
    ButtonParts privacy = button(area, "PrivacyButton", {kCenter, {0, -122}, {640, 56}}, {1.0f, 1.0f, 1.0f, 0.0f},
                                 engine::UiIcon::None, 32);
    privacy.label->color = kBlue;
    view.privacyText = privacy.label;
    privacy.button.onClick.addListener([&view] { view.onPrivacyClick(); });

    view.footerText = &label(area, "Footer", {kCenter, {0, -222}, {640, 116}}, 24, kQuietInk);

    CheckMarkParts accept = checkMark(area, "AcceptButton", {kBottom, {0, 290}, {520, 84}});
    view.acceptButtonText = &accept.label;
    view.checkMarkImage = &accept.check;
    accept.button.onClick.addListener([&view] { view.onAcceptButtonClick(); });

    ButtonParts ok = button(area, "OkButton", {kBottom, {0, 140}, {420, 130}}, kGreen, engine::UiIcon::Check, 56);
    view.okButtonText = ok.label;
    view.okButton = &ok.button;
    ok.button.onClick.addListener([&view] { view.onOkButtonClick(); });
}

} // namespace content::templates::screens
