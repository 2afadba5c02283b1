#pragma once

#include <cstdint>

namespace engine {

// A scene object's layer is 0-31; cameras draw and triggers meet by masks of layer bits.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// The layer of screens and of the 3D objects shown with them; only the UI camera draws it.
inline constexpr int kUiLayer = 5;

inline constexpr std::uint32_t layerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

} // namespace engine
