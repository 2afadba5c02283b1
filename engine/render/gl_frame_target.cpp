/*
 * Gives the frame an offscreen multisampled framebuffer and copies its colour into the window at
 * the end. A frame calls bind, draws, then calls resolve with the same size. Zero samples, whether
 * asked for or set after the driver refuses, turns both calls into no-ops.
 */
#include "engine/render/gl_frame_target.h"

#include "engine/render/gl_api.h"

#include <string>

#include "engine/log/log.h"

namespace engine {

GlFrameTarget::GlFrameTarget(int samples) : samples_(samples == 1 ? 0 : samples) {}

GlFrameTarget::~GlFrameTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void GlFrameTarget::bind(int width, int height) {
    if (samples_ == 0) return;
    // Storage is made on first use and again when the size changes; the three GL names are kept.
    if (!fbo_ || width != width_ || height != height_) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(1, &color_);
            glGenRenderbuffers(1, &depth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::write("The driver refuses a " + std::to_string(samples_) + "x multisampled frame; drawing without");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // This is lasting: later frames skip the attempt, and resolve leaves the window alone.
            samples_ = 0;
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlFrameTarget::resolve(int width, int height) {
    if (samples_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL wants equal source and destination rectangles when it resolves samples. Depth is not
    // copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
