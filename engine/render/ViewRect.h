#pragma once
// The part of the drawable surface a frame is drawn into: what a window or a page canvas works
// out from its size and what the renderer draws to.

namespace orc {

/// A rectangle of the drawable surface in pixels, y from the bottom (GL's convention).
struct ViewRect {
    int x = 0;      ///< Left.
    int y = 0;      ///< Bottom.
    int width = 1;  ///< Pixels.
    int height = 1; ///< Pixels.
};

} // namespace orc
