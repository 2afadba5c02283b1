#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Enables vertex input `slot` and points it at `count` components of `type` (a GL type enum) at
// `offset` bytes into each `stride`-byte vertex of the bound GL_ARRAY_BUFFER; `normalized` maps
// integer components to 0..1.
void vertexAttribute(unsigned slot, int count, unsigned type, bool normalized, std::size_t stride,
                     std::size_t offset);

// Instanced draws of `instances` copies, the first being instance `first` of the instance
// attributes: by base instance where the context has it; elsewhere `first` must be 0 and the
// caller points the instance attributes at the first copy instead. Elements are triangles.
void drawElementsInstanced(int count, unsigned indexType, std::size_t indexOffset, std::uint32_t instances,
                           std::uint32_t first);
void drawArraysInstanced(unsigned mode, int vertices, std::uint32_t instances, std::uint32_t first);

// Replaces the contents of the bound GL_ARRAY_BUFFER with `bytes` from `data`. The buffer's
// storage is fresh each time, so the driver need not wait for the previous draw to finish; it
// grows to at least double when `bytes` exceeds `capacity`, which tracks its size.
void streamArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity);

} // namespace engine
