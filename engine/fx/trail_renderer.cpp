#include "engine/fx/trail_renderer.h"

#include <algorithm>

#include "engine/fx/effect_simulation.h"
#include "engine/scene/scene_object.h"

namespace engine {

void TrailRenderer::clear() {
    first_ = 0;
    count_ = 0;
}

Vec3 TrailRenderer::headPosition() const { return transform().position(); }

float TrailRenderer::ageOf(std::size_t index) const { return static_cast<float>(now_ - point(index).time); }

float TrailRenderer::widthAt(float age01) const { return glm::mix(startWidth, endWidth, std::clamp(age01, 0.0f, 1.0f)); }

Vec4 TrailRenderer::colorAt(float age01) const { return glm::mix(startColor, endColor, std::clamp(age01, 0.0f, 1.0f)); }

void TrailRenderer::push(const TrailPoint& p) {
    if (count_ == ring_.size()) {
        // Grow in order; a steady trail stops growing once it holds `time` seconds of points.
        std::vector<TrailPoint> grown(std::max<std::size_t>(16, ring_.size() * 2));
        for (std::size_t i = 0; i < count_; ++i) grown[i] = point(i);
        ring_.swap(grown);
        first_ = 0;
    }
    ring_[(first_ + count_) % ring_.size()] = p;
    ++count_;
}

void TrailRenderer::simulate(double now) {
    now_ = now;
    while (count_ > 0 && now - point(0).time > time) {
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
    if (!emitting || time <= 0.0f) return;
    Vec3 head = headPosition();
    if (count_ == 0 || glm::distance(point(count_ - 1).position, head) >= minVertexDistance) push({head, now});
}

void TrailRenderer::onEnable() {
    clear();
    // Room for a point a frame at 60 frames a second over the trail's time, so a steady trail
    // never grows mid-level; faster frames or a longer time set later grow it as needed.
    constexpr float kFramesPerSecond = 60.0f;
    constexpr std::size_t kMostReserved = 1024;
    if (time > 0.0f) {
        const auto wanted = static_cast<std::size_t>(std::min(time * kFramesPerSecond + 2.0f, float(kMostReserved)));
        if (ring_.size() < wanted) ring_.resize(wanted);
    }
    if (!registered_) {
        engine().system<EffectSimulation>().add(*this);
        registered_ = true;
    }
}

void TrailRenderer::onDisable() {
    if (registered_) {
        if (auto* s = engine().findSystem<EffectSimulation>()) s->remove(*this);
        registered_ = false;
    }
}

void TrailRenderer::onDestroy() { onDisable(); }

} // namespace engine
