#include "engine/physics/trigger_system.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

std::uint64_t pairKey(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }

} // namespace

// Room for more contacts than a frame of play makes, so the lists never grow mid-level.
constexpr std::size_t kPairsReserved = 64;

TriggerSystem::TriggerSystem(Engine& engine) : engine_(engine) {
    resetLayerMatrix();
    current_.reserve(kPairsReserved);
    previous_.reserve(kPairsReserved);
    begun_.reserve(kPairsReserved);
}

TriggerSystem::~TriggerSystem() {
    // The world goes first, but a system may be dropped alone (tests): leave no dangling slots.
    for (auto& s : slots_)
        if (s.collider) s.collider->slot_ = -1;
}

// ---------------------------------------------------------------- layers

void TriggerSystem::setLayersMeet(int layerA, int layerB, bool meet) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        Log::write(fmt::format("TriggerSystem: layers {} and {} are not both in 0 to 31; layer matrix unchanged", layerA, layerB));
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
        // Every slot may be freed at once (a level's coins collected): the free list never grows
        // while playing.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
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
        Slot& s = slots_[i];
        s.proxy = -1;
        Collider* c = s.collider;
        if (!c || !c->isActiveAndEnabled()) continue;
        s.proxy = static_cast<int>(proxies_.size());
        proxies_.push_back({i, c->sceneObject().layer(), c->isTrigger, &c->currentWorldShape()});
    }

    // Sort and sweep along the axis on which the bounds spread most (levels run along z).
    const std::size_t n = proxies_.size();
    int axis = 0;
    if (n > 1) {
        Vec3 sum(0.0f), sumSq(0.0f);
        for (const Proxy& p : proxies_) {
            Vec3 c = 0.5f * (p.shape->bounds.min + p.shape->bounds.max);
            sum += c;
            sumSq += c * c;
        }
        Vec3 variance = sumSq / float(n) - (sum / float(n)) * (sum / float(n));
        axis = variance.y > variance.x ? 1 : 0;
        if (variance.z > variance[axis]) axis = 2;
    }
    sortAlong(axis);

    // Group by layer, keeping the order, then sweep each pair of layers that may meet: layers
    // that never meet (obstacles among themselves) cost nothing.
    std::array<std::uint32_t, 33> start{};
    for (const Proxy& p : proxies_) ++start[p.layer + 1];
    for (int l = 0; l < 32; ++l) start[l + 1] += start[l];
    std::array<std::uint32_t, 32> fill{};
    byLayer_.resize(n);
    for (const SortKey& k : keys_) {
        const Proxy& p = proxies_[k.proxy];
        byLayer_[start[p.layer] + fill[p.layer]++] = {k.lo, p.shape->bounds.max[axis], p.layer, p.trigger,
                                                      static_cast<int>(k.proxy), p.shape->bounds};
    }

    current_.clear();
    for (int la = 0; la < 32; ++la) {
        if (start[la] == start[la + 1]) continue;
        for (int lb = la; lb < 32; ++lb) {
            if (start[lb] == start[lb + 1] || !((layerMask_[la] >> lb) & 1u)) continue;
            if (la == lb) sweepLayer(start[la], start[la + 1]);
            else sweepLayers(start[la], start[la + 1], start[lb], start[lb + 1]);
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

// Fills `keys_` with this step's proxies in order of their bounds' low end along `axis`. The
// order among equal ends does not matter: the sweep meets the same pairs either way.
void TriggerSystem::sortAlong(int axis) {
    if (++step_ == 0) {
        for (Slot& s : slots_) s.sorted = 0;
        step_ = 1;
    }
    keys_.clear();
    auto key = [&](int proxy) {
        return SortKey{proxies_[proxy].shape->bounds.min[axis], static_cast<std::uint32_t>(proxy)};
    };
    if (axis == orderAxis_) {
        for (int slot : order_) {
            Slot& s = slots_[slot];
            if (s.proxy < 0 || s.sorted == step_) continue;
            s.sorted = step_;
            keys_.push_back(key(s.proxy));
        }
    }
    const std::size_t kept = keys_.size();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        Slot& s = slots_[proxies_[i].slot];
        if (s.sorted == step_) continue;
        s.sorted = step_;
        keys_.push_back(key(static_cast<int>(i)));
    }
    auto less = [](const SortKey& l, const SortKey& r) { return l.lo < r.lo; };
    // Many newcomers (a level's start): sort afresh; otherwise the last order is nearly right.
    if (keys_.size() - kept > 16) {
        std::sort(keys_.begin(), keys_.end(), less);
    } else {
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            SortKey k = keys_[i];
            std::size_t j = i;
            for (; j > 0 && less(k, keys_[j - 1]); --j) keys_[j] = keys_[j - 1];
            keys_[j] = k;
        }
    }
    order_.clear();
    for (const SortKey& k : keys_) order_.push_back(proxies_[k.proxy].slot);
    orderAxis_ = axis;
}

void TriggerSystem::test(const SweepEntry& e, const SweepEntry& f) {
    if (!(e.trigger || f.trigger) || !e.bounds.overlaps(f.bounds)) return;
    const Proxy& p = proxies_[e.proxy];
    const Proxy& q = proxies_[f.proxy];
    const Slot& sp = slots_[p.slot];
    const Slot& sq = slots_[q.slot];
    if (&sp.collider->sceneObject() == &sq.collider->sceneObject()) return;
    if (!shapesOverlap(*p.shape, *q.shape)) return;
    if (sp.serial < sq.serial) current_.push_back({pairKey(sp.serial, sq.serial), p.slot, q.slot});
    else current_.push_back({pairKey(sq.serial, sp.serial), q.slot, p.slot});
}

void TriggerSystem::sweepLayer(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const SweepEntry& e = byLayer_[i];
        for (std::size_t j = i + 1; j < end && byLayer_[j].lo <= e.hi; ++j) test(e, byLayer_[j]);
    }
}

// Walks both groups in order of lo; each entry is tested against the other group's entries
// that start within its reach, so every overlapping pair is met exactly once.
void TriggerSystem::sweepLayers(std::size_t a, std::size_t aEnd, std::size_t b, std::size_t bEnd) {
    while (a < aEnd && b < bEnd) {
        if (byLayer_[a].lo <= byLayer_[b].lo) {
            const SweepEntry& e = byLayer_[a++];
            for (std::size_t j = b; j < bEnd && byLayer_[j].lo <= e.hi; ++j) test(e, byLayer_[j]);
        } else {
            const SweepEntry& e = byLayer_[b++];
            for (std::size_t j = a; j < aEnd && byLayer_[j].lo <= e.hi; ++j) test(e, byLayer_[j]);
        }
    }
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
