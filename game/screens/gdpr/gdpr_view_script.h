#pragma once

#include "framework/views/ui_view_of.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

// The consent screen shows fixed texts; it needs no data.
class GdprViewData : public GameFramework::Views::UIViewData {};

class GdprViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onGdprAcceptClick() = 0;
    virtual void onTermsClick() = 0;
    virtual void onPrivacyClick() = 0;
};

// Asks for consent to the terms and the privacy policy. OK can be pressed only while the check
// mark is set; every presentation starts with it clear. No haptic taps on this screen.
class GdprViewScript : public GameFramework::Views::UIViewOf<GdprViewData, GdprViewCallback> {
public:
    // Filled by the screen's template.
    engine::Text* titleText = nullptr;
    engine::Text* bodyText = nullptr;
    engine::Text* footerText = nullptr;
    engine::Text* acceptButtonText = nullptr;
    engine::Text* okButtonText = nullptr;
    engine::Text* termsText = nullptr;
    engine::Text* privacyText = nullptr;
    engine::Button* okButton = nullptr;
    engine::Image* checkMarkImage = nullptr;

    void present(std::shared_ptr<GdprViewData> data, std::shared_ptr<GdprViewCallback> callback) override;
    // Consent is answered with its own buttons: a back press does nothing, and reaches no screen
    // hidden under it.
    bool onBack() override { return true; }

    // Bound to the template's buttons.
    void onAcceptButtonClick();
    void onOkButtonClick();
    void onTermsClick();
    void onPrivacyClick();

private:
    std::shared_ptr<GdprViewCallback> gdprViewCallback;
};

} // namespace RolvexGame::Screens
