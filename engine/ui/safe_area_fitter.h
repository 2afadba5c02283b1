#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// Fits a screen's panel into the display's safe area: the edges it follows keep clear of notches,
// rounded corners and system bars, and on a window narrower than the layout was made for the
// panel is scaled down as a whole, so that a portrait layout of `designWidth` canvas units keeps
// every button on screen. It sits on a RectTransform directly below the screen's canvas and
// refits every frame (a few multiplications), so a resized window or rotated device is followed
// at once.
class SafeAreaFitter : public Component {
public:
    enum Edge : std::uint8_t { Left = 1, Right = 2, Top = 4, Bottom = 8, AllEdges = 15 };

    // Designer fields.
    std::uint8_t edges = AllEdges;  // edges not listed stay at the screen's edge
    float designWidth = 720.0f;     // canvas units the layout needs across; 0: never scaled

    // The scale given to the panel by the last fit (1 on a wide enough window).
    float fittedScale() const { return fittedScale_; }

    // Fits for a screen of `screenSize` pixels with the given insets in pixels.
    void fit(Vec2 screenSize, float left, float right, float top, float bottom);

    void awake() override { fitNow(); }
    void onEnable() override { fitNow(); }
    void update() override { fitNow(); }

private:
    void fitNow();

    float fittedScale_ = 1.0f;
};

} // namespace engine
