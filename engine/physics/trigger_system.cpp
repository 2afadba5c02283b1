#include "engine/physics/trigger_system.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

std::uint64_t pairKey(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }

} // namespace

TriggerSystem::TriggerSystem(Engine& engine) : engine_(engine) { resetLayerMatrix(); }

TriggerSystem::~TriggerSystem() {
    // The world goes first, but a system may be dropped alone (tests): leave no dangling slots.
    for (auto& s : slots_)
        if (s.collider) s.collider->slot_ = -1;
}

// ---------------------------------------------------------------- layers

void TriggerSystem::setLayersMeet(int layerA, int layerB, bool meet) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        Log::write("TriggerSystem: layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                   " are not both in 0 to 31; layer matrix unchanged");
        return;
    }
    auto set = [&](int a, int b) {
        if (meet) layerMask_[a] |= (1u << b);
        else layerMask_[a] &= ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool TriggerSystem::layersMeet(int layerA, int layerB) const {
    if (!validLayer(layerA) || !validLayer(layerB)) return false;
    return (layerMask_[layerA] >> layerB) & 1u;
}

void TriggerSystem::resetLayerMatrix() { layerMask_.fill(0xFFFFFFFFu); }

// ---------------------------------------------------------------- registration

void TriggerSystem::add(Collider& c) {
    if (c.slot_ >= 0) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.push_back({});
    }
    if (nextSerial_ == 0) nextSerial_ = 1;  // 0 marks a free slot
    slots_[slot] = {&c, nextSerial_++};
    c.slot_ = slot;
    ++liveCount_;
}

void TriggerSystem::remove(Collider& c) {
    if (c.slot_ < 0 || c.slot_ >= static_cast<int>(slots_.size()) || slots_[c.slot_].collider != &c) return;
    // Its pairs die with the serial: a later registration gets a new one.
    slots_[c.slot_] = {};
    freeSlots_.push_back(c.slot_);
    c.slot_ = -1;
    --liveCount_;
}

// ---------------------------------------------------------------- queries

bool TriggerSystem::pairLive(const Pair& p) const {
    const Slot& a = slots_[p.slotA];
    const Slot& b = slots_[p.slotB];
    return a.collider && b.collider && pairKey(a.serial, b.serial) == p.key;
}

std::size_t TriggerSystem::contactCount() const {
    return static_cast<std::size_t>(
        std::count_if(previous_.begin(), previous_.end(), [&](const Pair& p) { return pairLive(p); }));
}

bool TriggerSystem::touching(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    std::uint32_t sa = slots_[a.slot_].serial, sb = slots_[b.slot_].serial;
    std::uint64_t key = sa < sb ? pairKey(sa, sb) : pairKey(sb, sa);
    auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != previous_.end() && it->key == key && pairLive(*it);
}

// ---------------------------------------------------------------- the frame

void TriggerSystem::contacts() {
    if (delivering_) return;

    proxies_.clear();
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Collider* c = slots_[i].collider;
        if (!c || !c->isActiveAndEnabled()) continue;
        Proxy& p = proxies_.emplace_back();
        p.slot = i;
        p.layer = c->sceneObject().layer();
        p.trigger = c->isTrigger;
        c->computeWorldShape(p.shape);
    }

    // Sort and sweep along the axis on which the bounds spread most (levels run along z).
    const std::size_t n = proxies_.size();
    int axis = 0;
    if (n > 1) {
        Vec3 sum(0.0f), sumSq(0.0f);
        for (const Proxy& p : proxies_) {
            Vec3 c = 0.5f * (p.shape.bounds.min + p.shape.bounds.max);
            sum += c;
            sumSq += c * c;
        }
        Vec3 variance = sumSq / float(n) - (sum / float(n)) * (sum / float(n));
        axis = variance.y > variance.x ? 1 : 0;
        if (variance.z > variance[axis]) axis = 2;
    }
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), [&](int l, int r) {
        return proxies_[l].shape.bounds.min[axis] < proxies_[r].shape.bounds.min[axis];
    });

    current_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[order_[i]];
        const float reach = p.shape.bounds.max[axis];
        for (std::size_t j = i + 1; j < n; ++j) {
            const Proxy& q = proxies_[order_[j]];
            if (q.shape.bounds.min[axis] > reach) break;
            if (!p.trigger && !q.trigger) continue;
            if (!((layerMask_[p.layer] >> q.layer) & 1u)) continue;
            if (!p.shape.bounds.overlaps(q.shape.bounds)) continue;
            const Slot& sp = slots_[p.slot];
            const Slot& sq = slots_[q.slot];
            if (&sp.collider->sceneObject() == &sq.collider->sceneObject()) continue;
            if (!shapesOverlap(p.shape, q.shape)) continue;
            if (sp.serial < sq.serial) current_.push_back({pairKey(sp.serial, sq.serial), p.slot, q.slot});
            else current_.push_back({pairKey(sq.serial, sp.serial), q.slot, p.slot});
        }
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });

    // A contact begins when the pair overlaps now and did not at the last step.
    begun_.clear();
    std::size_t k = 0;
    for (const Pair& p : current_) {
        while (k < previous_.size() && previous_[k].key < p.key) ++k;
        if (k < previous_.size() && previous_[k].key == p.key) continue;
        begun_.push_back(p);
    }
    std::swap(previous_, current_);

    delivering_ = true;
    for (const Pair& p : begun_) deliver(p);
    delivering_ = false;
}

// Both objects hear of the contact, the lower-numbered collider's first. Callbacks may disable,
// deactivate or move anything; a pair that is forgotten meanwhile is not delivered further.
void TriggerSystem::deliver(const Pair& p) {
    auto tell = [&](int receiverSlot, int otherSlot) {
        SceneObject& receiver = slots_[receiverSlot].collider->sceneObject();
        for (std::size_t i = 0; i < receiver.components().size(); ++i) {
            if (!pairLive(p)) return false;
            Component& c = *receiver.components()[i];
            if (c.isActiveAndEnabled()) c.onTriggerEnter(*slots_[otherSlot].collider);
        }
        return pairLive(p);
    };
    if (!pairLive(p)) return;
    if (tell(p.slotA, p.slotB)) tell(p.slotB, p.slotA);
}

} // namespace engine
