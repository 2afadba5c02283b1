#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Button;
class Image;
class Text;

// The "video" of a rewarded ad: a full-screen canvas above every screen with a countdown, a bar
// that fills as it plays and a close button. Playing to the end reports completed; closing
// earlier reports not completed. Either way the overlay then removes itself. Its UI objects:
//   AdVideoOverlay       the root (a Canvas on the top sorting layer)
//   AdVideoCountdown     whole seconds left
//   AdVideoProgress      the bar
//   AdVideoCloseButton   closes the video
class AdVideoOverlay : public Component {
public:
    static constexpr const char* kRootName = "AdVideoOverlay";
    static constexpr const char* kCountdownName = "AdVideoCountdown";
    static constexpr const char* kProgressName = "AdVideoProgress";
    static constexpr const char* kCloseButtonName = "AdVideoCloseButton";

    using EndedHandler = std::function<void(bool completed)>;

    // Builds the overlay as a root object kept across scene loads.
    static AdVideoOverlay& present(World& world, std::uint64_t ad, double length, EndedHandler ended);

    std::uint64_t ad() const { return ad_; }
    double remaining() const { return length_ - elapsed_ > 0 ? length_ - elapsed_ : 0; }
    // Closes as the close button does.
    void close();
    // Leaves the screen without a report (the ad was destroyed).
    void dismiss();

    void update() override;
    void onDestroy() override;

private:
    void end(bool completed);
    void refresh();

    std::uint64_t ad_ = 0;
    double length_ = 0;
    double elapsed_ = 0;
    bool ended_ = false;
    EndedHandler onEnded_;
    Text* countdown_ = nullptr;
    Image* progress_ = nullptr;
    Image* picture_ = nullptr;
    Image* playIcon_ = nullptr;
    std::vector<Image*> balls_;
    int shownSeconds_ = -1;
};

} // namespace engine
