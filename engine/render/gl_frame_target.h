#pragma once

namespace engine {

// The frame drawn multisampled and resolved into the window at its end, or straight into the
// window when there are no samples (software GL, where it would cost several times the fill).
class GlFrameTarget {
public:
    explicit GlFrameTarget(int samples);
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;
    ~GlFrameTarget();

    void bind(int width, int height);
    void resolve(int width, int height);
    int samples() const { return samples_; }

private:
    int samples_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine
