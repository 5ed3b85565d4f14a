#pragma once
// A picture drawn off screen, for screenshots: smoothed edges, then read back.
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace orc {

/// A multisampled framebuffer and the plain one it resolves into.
class GlOffscreen {
public:
    ~GlOffscreen();
    /// Makes the framebuffers; false with a line in `error` when GL refuses.
    bool create(int width, int height, int samples, std::string& error);
    /// Makes it the target of drawing.
    void bind() const;
    /// The drawn picture, top row first, four bytes a pixel.
    std::vector<uint8_t> read() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0; ///< Drawn into.
    GLuint fbo_ = 0, color_ = 0;                   ///< Resolved into and read.
    int width_ = 0, height_ = 0;
};

} // namespace orc
