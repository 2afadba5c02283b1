// The consent screen: over everything, the terms and privacy links, a check mark to tick and OK.
#include "content/templates/screen_kit.h"
#include "content/templates/screens/screen_templates_internal.h"
#include "game/screens/gdpr/gdpr_view_script.h"

namespace content::templates::screens {

using namespace kit;

// Lays the screen out from top to bottom and hands the script pointers to the labels, check image
// and OK button. No wording is set here.
void buildGdprView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::GdprViewScript>(root);
    shade(root, {0.90f, 0.95f, 1.0f, 1.0f});
    engine::SceneObject& area = safeArea(root);

    // A corner radius of 75 is half the 150 side, which makes the badge a circle.
    engine::Image& badge = panel(area, "Badge", {kTop, {0, -120}, {150, 150}}, kBlue, 75, 8);
    badge.outlineColor = kWhite;
    icon(badge.sceneObject(), "Shield", engine::UiIcon::Shield, {kCenter, {0, 0}, {90, 90}});
    view.titleText = &label(area, "Title", {kTop, {0, -260}, {640, 80}}, 52, kInk);
    view.bodyText = &label(area, "Body", {kTop, {0, -490}, {640, 360}}, 31, kInk);

    // The fill has zero alpha, so only the blue label shows and the button reads as a link. The
    // two links are 300 wide with centres 320 apart, leaving a gap of 20.
    ButtonParts terms = button(area, "TermsButton", {kCenter, {-160, -60}, {300, 76}}, {1.0f, 1.0f, 1.0f, 0.0f},
                               engine::UiIcon::None, 34);
    terms.label->color = kBlue;
    view.termsText = terms.label;
    // The listener holds a reference to the script itself, not to this function's local, so it
    // stays valid after the build for as long as the script exists.
    terms.button.onClick.addListener([&view] { view.onTermsClick(); });
    ButtonParts privacy = button(area, "PrivacyButton", {kCenter, {160, -60}, {300, 76}}, {1.0f, 1.0f, 1.0f, 0.0f},
                                 engine::UiIcon::None, 34);
    privacy.label->color = kBlue;
    view.privacyText = privacy.label;
    privacy.button.onClick.addListener([&view] { view.onPrivacyClick(); });

    view.footerText = &label(area, "Footer", {kCenter, {0, -200}, {620, 150}}, 25, kGrey);

    CheckMarkParts accept = checkMark(area, "AcceptButton", {kBottom, {0, 300}, {520, 84}});
    view.acceptButtonText = &accept.label;
    // The script gets the check image apart from the button, so it can change the mark without
    // touching the row.
    view.checkMarkImage = &accept.check;
    accept.button.onClick.addListener([&view] { view.onAcceptButtonClick(); });

    ButtonParts ok = button(area, "OkButton", {kBottom, {0, 150}, {420, 130}}, kGreen, engine::UiIcon::Check, 56);
    view.okButtonText = ok.label;
    view.okButton = &ok.button;
    ok.button.onClick.addListener([&view] { view.onOkButtonClick(); });
}

} // namespace content::templates::screens
