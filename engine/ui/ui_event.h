#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using UiListenerId = std::uint64_t;

// A list of listeners that a widget notifies (a button's click, a slider's value, a page change).
// Listeners may add or remove listeners while being called; changes apply from the next call.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiListenerId addListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void removeListener(UiListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        // A copy, so that a listener that changes the list does not upset this call.
        std::vector<Entry> current = listeners_;
        for (auto& e : current) e.listener(args...);
    }

private:
    struct Entry {
        UiListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    UiListenerId nextId_ = 0;
};

} // namespace engine
