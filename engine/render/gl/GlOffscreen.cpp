/*
 * Renders into a multisampled framebuffer and hands the picture back as plain RGBA bytes. `create`
 * makes that framebuffer and a single-sample one beside it; drawing goes to the first, and `read`
 * resolves it into the second, from which the pixels can be fetched. Both `create`, when it
 * succeeds, and `read` leave the multisampled one bound, ready for drawing.
 */
#include "engine/render/gl/GlOffscreen.h"

#include <cstring>

namespace orc {

// Names still 0 are ignored by GL, so this also cleans up after a `create` that failed part-way.
GlOffscreen::~GlOffscreen() {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    glDeleteRenderbuffers(1, &color_);
}

bool GlOffscreen::create(int width, int height, int samples, std::string& error) {
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver's limit is a GL error and would leave the buffers
    // without storage. Colour and depth share the clamped count, as a complete framebuffer
    // requires.
    if (samples > maxSamples) samples = maxSamples;
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "cannot make an off-screen picture of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // The same size and format as the multisampled colour, which suits the resolving blit; no
    // depth is needed, as nothing is drawn here directly.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "cannot make an off-screen picture of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    return true;
}

void GlOffscreen::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, msFbo_); }

std::vector<uint8_t> GlOffscreen::read() const {
    // `glReadPixels` cannot read a multisampled framebuffer, so the blit first averages the
    // samples into `fbo_`. The two rectangles must be equal in size, since a resolve cannot scale.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom; files start at the top. Opaque: the alpha of blending is not a picture's.
    std::vector<uint8_t> out(px.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // Copies rows in reverse: with a height of 3, output row 0 comes from GL row 2 and row 2 from
    // row 0.
    for (int y = 0; y < height_; ++y) std::memcpy(&out[y * row], &px[(height_ - 1 - y) * row], row);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    // Puts back the drawing target, so a further frame does not land in the resolved copy.
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    return out;
}

} // namespace orc
