/*
 * Wraps the GL calls for vertex layout, instanced drawing and streamed vertex data, all acting on
 * the vertex array and buffers the caller has bound. The two instanced draws choose their call by
 * glCapabilities, so that must be filled before the first draw.
 */
#include "engine/render/gl_buffers.h"

#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"

#include <algorithm>

namespace engine {

void vertexAttribute(unsigned slot, int count, unsigned type, bool normalized, std::size_t stride,
                     std::size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, count, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

void drawElementsInstanced(int count, unsigned indexType, std::size_t indexOffset, std::uint32_t instances,
                           std::uint32_t first) {
    // With an element buffer bound, GL reads this pointer as a byte offset into that buffer, not
    // as an address.
    const void* indices = reinterpret_cast<const void*>(indexOffset);
#ifndef __EMSCRIPTEN__
    if (glCapabilities().baseInstance) {
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, count, indexType, indices, static_cast<GLsizei>(instances), first);
        return;
    }
#endif
    glDrawElementsInstanced(GL_TRIANGLES, count, indexType, indices, static_cast<GLsizei>(instances));
}

void drawArraysInstanced(unsigned mode, int vertices, std::uint32_t instances, std::uint32_t first) {
#ifndef __EMSCRIPTEN__
    if (glCapabilities().baseInstance) {
        glDrawArraysInstancedBaseInstance(mode, 0, vertices, static_cast<GLsizei>(instances), first);
        return;
    }
#endif
    glDrawArraysInstanced(mode, 0, vertices, static_cast<GLsizei>(instances));
}

void streamArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
    // A capacity of 1000 asked for 1200 bytes becomes 2000; asked for 5000 it becomes 5000. It
    // does not shrink.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace engine
