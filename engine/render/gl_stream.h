#pragma once

#include <cstddef>

namespace engine {

// Replaces the contents of the bound GL_ARRAY_BUFFER with `bytes` from `data`. The buffer's
// storage is fresh each time, so the driver need not wait for the previous draw to finish; it
// grows to at least double when `bytes` exceeds `capacity`, which tracks its size.
void streamArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity);

} // namespace engine
