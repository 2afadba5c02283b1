#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Systems keep pointers to their members in a vector and walk it once a step. A member that
// leaves during the walk becomes a hole (null), so the walk's indices stay valid; the system
// counts the holes and erases them when the walk is over. Outside a walk it is erased at once.
template <class T>
void removeFromWalkedList(std::vector<T*>& list, T& item, bool walking, std::size_t& holes) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    if (walking) {
        *it = nullptr;
        ++holes;
    } else {
        list.erase(it);
    }
}

} // namespace engine
