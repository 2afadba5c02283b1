/*
 * Sets vertex inputs and streams vertex data on whatever vertex array and array buffer the caller
 * has bound, without binding either.
 */
#include "engine/render/gl_buffers.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

void vertexAttribute(unsigned slot, int count, unsigned type, bool normalized, std::size_t stride,
                     std::size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, count, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

void streamArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
    // From a capacity of 1000, 1200 bytes give 2000 and 5000 give 5000; smaller data leaves it
    // unchanged.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace engine
