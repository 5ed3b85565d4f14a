#pragma once
// Paints the house-ad service's banner strip and full-screen card over the game view with
// OpenGL, keeping to what OpenGL ES 3.0 / WebGL 2 have. The service says what is up; this only
// draws it.
#include <map>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/ads/HouseAdService.h"
#include "engine/render/Font.h"
#include "engine/render/gl/GlRenderer.h"

namespace orc {

/// Draws `HouseAdService::bannerVisible()` and `card()` after the game's frame.
class GlAdOverlay {
public:
    GlAdOverlay() = default;
    ~GlAdOverlay();
    GlAdOverlay(const GlAdOverlay&) = delete;
    GlAdOverlay& operator=(const GlAdOverlay&) = delete;

    /// Makes its shaders and reads the game's font; false with one line in `error` when it
    /// cannot draw (then the game must show no house adverts: they could not be closed).
    bool init(const std::string& dataDir, std::string& error);
    /// Draws what `ads` has up over `view` of the drawable surface.
    void draw(const HouseAdService& ads, const ViewRect& view);

private:
    /// A text drawn once into a distance texture.
    struct TextImage {
        GLuint texture = 0; ///< One channel: 0.5 on the outline.
        float aspect = 1.0f; ///< Width over height.
    };
    const TextImage& textImage(const std::string& text);
    /// A filled rectangle, in fractions of the view (y from the top).
    void fill(const AdRect& r, const Color& color);
    /// A line of text centred on (cx, cy), `height` of the view tall, at most `maxWidth` wide.
    void text(const std::string& s, float cx, float cy, float height, float maxWidth, const Color& color);

    GLuint rectProgram_ = 0;                 ///< Flat colour.
    GLuint textProgram_ = 0;                 ///< Distance texture to coverage.
    GLuint vao_ = 0;                         ///< The unit quad.
    GLuint vbo_ = 0;                         ///< Its corners.
    float viewAspect_ = 1.0f;                ///< Width over height of the view being drawn.
    std::unique_ptr<Font> font_;             ///< The game's font.
    std::map<std::string, TextImage> texts_; ///< Texts drawn so far (a handful: the cards' words and digits).
};

} // namespace orc
