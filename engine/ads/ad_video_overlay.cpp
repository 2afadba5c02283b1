/*
 * Plays a simulated rewarded video as a canvas built entirely in code. present() makes the object
 * tree, hands the component pointers to the parts that move and draws the first frame. From then
 * on update() adds up game time and refresh() derives the whole picture from that one elapsed
 * value. Time running out and the close button both lead to end(), while dismiss() leaves without
 * calling the handler. The ended_ flag is shared by all of these, so the handler runs at most
 * once.
 */
#include "engine/ads/ad_video_overlay.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/mobile_ads.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr Vec4 kBackdrop{0.03f, 0.03f, 0.05f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kDim{1.0f, 1.0f, 1.0f, 0.25f};
constexpr Vec4 kBar{1.0f, 0.78f, 0.16f, 1.0f};

// The child copies its parent's layer at creation, so the parent's layer must be set before
// anything is built under it.
SceneObject& element(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = parent.world().createObject(name, &parent.transform());
    o.setLayer(parent.layer());
    o.addComponent<RectTransform>().setAnchor(anchor).setPosition(position).setSize(size);
    return o;
}

// Images ignore presses unless the caller turns raycastTarget back on, as the backdrop and the
// close button do. Only icons keep their aspect; plain panels fill their rectangle.
Image& image(SceneObject& o, Vec4 color, float radius, UiIcon icon = UiIcon::None) {
    auto& i = o.addComponent<Image>();
    i.color = color;
    i.cornerRadius = radius;
    i.icon = icon;
    i.preserveAspect = icon != UiIcon::None;
    i.raycastTarget = false;
    return i;
}

// A slow sweep through bright hues: the "video".
Vec4 pictureColour(double t) {
    // The hue runs from 0 to 6 and wraps about every 8.3 seconds. At t = 2.5, h is 1.8 and x is
    // 0.2, giving (0.2, 1, 0) before softening.
    const float h = static_cast<float>(std::fmod(t * 0.12, 1.0)) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Vec3 c = h < 1 ? Vec3(1, x, 0) : h < 2 ? Vec3(x, 1, 0) : h < 3 ? Vec3(0, 1, x)
           : h < 4 ? Vec3(0, x, 1) : h < 5 ? Vec3(x, 0, 1) : Vec3(1, 0, x);
    // Squeezes each channel into 0.25 to 0.80, so the colour is never black or glaring; (0.2, 1,
    // 0) becomes (0.36, 0.80, 0.25).
    c = c * 0.55f + Vec3(0.25f);
    return {c.x, c.y, c.z, 1.0f};
}

} // namespace

AdVideoOverlay& AdVideoOverlay::present(World& world, std::uint64_t ad, double length, EndedHandler ended) {
    // Layers made since the last video must not end up above this one.
    world.engine().system<UiSystem>().sortingLayers().raiseToTop(MobileAds::kOverlayLayer);

    SceneObject& root = world.createObject(kRootName);
    root.setLayer(kUiLayer);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingLayerName = MobileAds::kOverlayLayer;
    canvas.sortingOrder = 32767;
    canvas.overlay = true;  // a real network's video is a view of its own, over all the game draws
    root.addComponent<RectTransform>().stretch();
    // Takes every press, so nothing below the video can be touched while it plays, and the UI
    // counts the finger as its own: the game below never sees it as a hold.
    image(root, kBackdrop, 0).raycastTarget = true;
    root.addComponent<Button>();
    // The card and its controls fit narrow windows and keep clear of notches as the screens do;
    // the backdrop stays full-screen.
    SceneObject& area = element(root, "AdVideoSafeArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    area.getComponent<RectTransform>()->stretch();
    area.addComponent<SafeAreaFitter>();

    SceneObject& picture = element(area, "AdVideoPicture", {0.5f, 0.5f}, {0, 0}, {640, 900});
    Image& pictureImage = image(picture, pictureColour(0), 36);
    picture.addComponent<RectMask>();
    // Balls that drift across the picture, so it looks like something is playing.
    constexpr Vec4 kBallColours[] = {{1.0f, 0.42f, 0.35f, 1.0f}, {0.35f, 0.7f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.9f}};
    std::vector<Image*> balls;
    for (int i = 0; i < 3; ++i) {
        // Sizes are 150, 115 and 80, and a radius of half the size makes each one round.
        const float size = 150.0f - 35.0f * static_cast<float>(i);
        SceneObject& ball = element(picture, "AdVideoBall", {0.5f, 0.5f}, {0, 0}, {size, size});
        balls.push_back(&image(ball, kBallColours[i], size * 0.5f));
    }
    SceneObject& play = element(picture, "AdVideoPlayIcon", {0.5f, 0.5f}, {0, 0}, {260, 260});
    Image& playImage = image(play, kWhite, 0, UiIcon::Video);

    SceneObject& timer = element(area, kCountdownName, {0.0f, 1.0f}, {90, -90}, {110, 110});
    image(timer, kDim, 55);
    SceneObject& digits = element(timer, "AdVideoCountdownText", {0.5f, 0.5f}, {0, 0}, {110, 110});
    auto& text = digits.addComponent<Text>();
    text.fontSize = 56;
    text.color = kWhite;
    text.raycastTarget = false;

    SceneObject& close = element(area, kCloseButtonName, {1.0f, 1.0f}, {-90, -90}, {110, 110});
    Image& closeImage = image(close, kDim, 55);
    closeImage.raycastTarget = true;
    SceneObject& cross = element(close, "AdVideoCloseIcon", {0.5f, 0.5f}, {0, 0}, {64, 64});
    // The cross takes no presses itself, so a tap on it reaches the close image behind it.
    image(cross, kWhite, 0, UiIcon::Close);
    auto& button = close.addComponent<Button>();
    button.targetGraphic = &closeImage;

    SceneObject& track = element(area, "AdVideoTrack", {0.5f, 0.0f}, {0, 80}, {640, 16});
    image(track, kDim, 8);
    SceneObject& bar = element(track, kProgressName, {0.5f, 0.5f}, {0, 0}, {640, 16});
    bar.getComponent<RectTransform>()->stretch();
    Image& barImage = image(bar, kBar, 8);
    barImage.fillMethod = Image::FillMethod::Horizontal;
    barImage.fillAmount = 0.0f;

    // Every pointer must be set before refresh() below, which uses them unchecked.
    auto& overlay = root.addComponent<AdVideoOverlay>();
    overlay.ad_ = ad;
    overlay.length_ = length;
    overlay.onEnded_ = std::move(ended);
    overlay.countdown_ = &text;
    overlay.progress_ = &barImage;
    overlay.picture_ = &pictureImage;
    overlay.playIcon_ = &playImage;
    overlay.balls_ = std::move(balls);
    button.onClick.addListener([&overlay] { overlay.close(); });
    // Shows the right countdown, bar and positions at once instead of waiting for the first
    // update().
    overlay.refresh();
    world.keepAcrossLoads(root);
    return overlay;
}

void AdVideoOverlay::close() { end(false); }

// Setting ended_ without calling the handler is what keeps this exit silent. The object may
// already be on its way out, hence the check before destroying it.
void AdVideoOverlay::dismiss() {
    if (ended_) return;
    ended_ = true;
    if (!sceneObject().isDestroyed()) world().destroy(sceneObject());
}

// Runs however the overlay goes, so the ad system drops its reference to it. That system is looked
// up afresh and may be absent.
void AdVideoOverlay::onDestroy() {
    if (auto* ads = engine().findSystem<MobileAds>()) ads->forget(*this);
}

void AdVideoOverlay::update() {
    if (ended_) return;
    elapsed_ += deltaTime();
    if (elapsed_ >= length_) {
        end(true);
        return;
    }
    refresh();
}

// ended_ is set before the handler runs, so a handler that calls close() or dismiss() returns at
// once, and a close followed by an update() reports only the first result.
void AdVideoOverlay::end(bool completed) {
    if (ended_) return;
    ended_ = true;
    world().destroy(sceneObject());
    if (onEnded_) onEnded_(completed);
}

void AdVideoOverlay::refresh() {
    // Rounds up, so 4.2 seconds left reads 5 and the last second reads 1 rather than 0.
    const int seconds = static_cast<int>(std::ceil(remaining()));
    // The text is rebuilt only when the whole second changes; shownSeconds_ starts at -1, which no
    // countdown value equals, so the first call always writes it.
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->text = std::to_string(seconds);
    }
    // A video of zero length shows a full bar instead of dividing by zero.
    progress_->fillAmount = length_ > 0 ? static_cast<float>(elapsed_ / length_) : 1.0f;
    picture_->color = pictureColour(elapsed_);
    const float pulse = 1.0f + 0.08f * static_cast<float>(std::sin(elapsed_ * 4.0));
    playIcon_->transform().setLocalScale(Vec3(pulse, pulse, 1.0f));
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        // Each ball has its own speed (0.6, 0.85, 1.1) and starting offset, so they don't move in
        // step.
        const double t = elapsed_ * (0.6 + 0.25 * static_cast<double>(i)) + static_cast<double>(i) * 2.1;
        // The swing keeps even the largest ball, radius 75, inside the 640 by 900 picture: 230 +
        // 75 = 305 of 320 across and 340 + 75 = 415 of 450 up.
        balls_[i]->getComponent<RectTransform>()->anchoredPosition =
            Vec2(static_cast<float>(std::sin(t * 1.3) * 230.0), static_cast<float>(std::sin(t * 0.9 + 1.0) * 340.0));
    }
}

} // namespace engine
