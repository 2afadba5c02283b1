#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/shapes.h"

namespace engine {

class Collider;

// Finds the colliders that overlap once per frame (step 5) and reports each contact as it
// begins: every active component of both objects gets onTriggerEnter(the other collider).
// A pair that stays overlapping is not reported again; one that separates and overlaps again is
// a new contact. A pair is forgotten as soon as either collider is disabled, deactivated or
// destroyed. Layers decide who may meet; by default every layer meets every other.
class TriggerSystem final : public EngineSystem {
public:
    explicit TriggerSystem(Engine& engine);
    ~TriggerSystem() override;

    void contacts() override;

    // The layer matrix (layers 0 to 31, symmetric). Bad layers are logged and ignored.
    void setLayersMeet(int layerA, int layerB, bool meet);
    bool layersMeet(int layerA, int layerB) const;
    void resetLayerMatrix();

    std::size_t colliderCount() const { return liveCount_; }
    // Pairs that overlapped at the last contact step and are still valid.
    std::size_t contactCount() const;
    bool touching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    void add(Collider& c);
    void remove(Collider& c);

    struct Slot {
        Collider* collider = nullptr;
        std::uint32_t serial = 0;  // new on every registration; keys the contact pairs
        int proxy = -1;            // this step's proxy, -1 when it takes no part
        std::uint32_t sorted = 0;  // the step that last put it in `order_`
    };
    struct Proxy {
        int slot;
        int layer;
        bool trigger;
        const WorldShape* shape;  // kept by the collider
    };
    // What the sweep reads, kept small and in sweep order so the inner loop stays in cache.
    struct SweepEntry {
        float lo, hi;  // bounds along the sweep axis
        int layer;
        bool trigger;
        int proxy;
        Aabb bounds;
    };
    struct Pair {
        std::uint64_t key;  // lower serial in the high half
        int slotA, slotB;   // slotA holds the lower serial
    };

    bool pairLive(const Pair& p) const;
    void test(const SweepEntry& e, const SweepEntry& f);
    void sortAlong(int axis);
    void sweepLayer(std::size_t begin, std::size_t end);
    void sweepLayers(std::size_t aBegin, std::size_t aEnd, std::size_t bBegin, std::size_t bEnd);
    void deliver(const Pair& p);

    Engine& engine_;
    std::array<std::uint32_t, 32> layerMask_{};
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::size_t liveCount_ = 0;
    std::uint32_t nextSerial_ = 1;

    // Frame scratch, kept to reuse its memory.
    std::vector<Proxy> proxies_;
    struct SortKey {
        float lo;
        std::uint32_t proxy;
    };
    std::vector<SortKey> keys_;
    // The slots in the order of the last step's sweep: colliders move little between steps, so
    // this step's order is a short insertion sort away.
    std::vector<int> order_;
    int orderAxis_ = -1;
    std::uint32_t step_ = 0;
    std::vector<SweepEntry> byLayer_;  // grouped by layer, each group by lo
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Pair> begun_;
    bool delivering_ = false;
};

} // namespace engine
