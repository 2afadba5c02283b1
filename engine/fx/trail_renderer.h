#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// A point the trail left behind: where the object was, and when (game time, seconds).
struct TrailPoint {
    Vec3 position{0.0f};
    double time = 0.0;
};

// Leaves a ribbon behind its moving object: a point whenever the object has moved
// `minVertexDistance` from the last one; points older than `time` seconds drop off. The ribbon
// runs from the object (the head: startWidth, startColor) to the oldest point (the tail:
// endWidth, endColor). Points are kept in world space; a fresh activation starts a fresh trail.
class TrailRenderer : public Component {
public:
    // Designer fields.
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Vec4 startColor{1.0f};  // RGBA, 0 to 1
    Vec4 endColor{1.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::string material;  // a name the renderer resolves; empty: flat colour

    void clear();

    // Oldest first. The renderer draws point(0) ... point(pointCount()-1), then headPosition().
    std::size_t pointCount() const { return count_; }
    const TrailPoint& point(std::size_t index) const { return ring_[(first_ + index) % ring_.size()]; }
    Vec3 headPosition() const;
    // Seconds since the point was left, at the latest simulation step.
    float ageOf(std::size_t index) const;
    // Along the ribbon by age: 0 at the head, 1 at `time` seconds old.
    float widthAt(float age01) const;
    Vec4 colorAt(float age01) const;

    // Drops old points and adds the object's position; the EffectSimulation calls it.
    void simulate(double now);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void push(const TrailPoint& p);

    std::vector<TrailPoint> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    double now_ = 0.0;
    bool registered_ = false;
};

} // namespace engine
