/*
 * Allocates the bound buffer anew at full capacity, then fills its front; at capacity 100, a
 * request for 120 grows it to 200.
 */
#include "engine/render/gl_stream.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

void streamArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace engine
