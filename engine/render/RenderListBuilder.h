#pragma once
// Turns a runtime's scene into a render list: cameras, visible meshes at a level of detail that
// suits their size on the screen, sprites, texts laid out on the shared glyph atlas, and blob
// shadows on the floors. No GPU: tests build lists without a window.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderList.h"

namespace orc {

class Runtime;
class Camera;
class Object;

/// The font and its glyph atlas: one for every text of the game, the advert cards' included.
class TextKit {
public:
    /// Reads the game's font from `dataDir` (or the system's); then the atlas from `atlasFile`
    /// when one made from the same font is there, so its glyphs need not be drawn again.
    TextKit(const std::string& dataDir, const std::string& atlasFile);
    /// Null when the font could not be read; `error()` says why.
    Font* font() { return font_.get(); }
    GlyphAtlas* atlas() { return atlas_.get(); }
    const std::string& error() const { return error_; }
    /// True when the atlas came from the file.
    bool atlasFromFile() const { return fromFile_; }

    /// Lays `text` out `size` units a line about `anchor` in the xy plane of `model` and
    /// appends its glyph quads to `vertices`. Nothing (count 0) without a font.
    TextDraw add(std::vector<float>& vertices, const std::string& text, float size, const std::string& anchor,
                 const Mat4& model, const Color& color, const Color& outline);
    /// The width of the widest line of `text` at `size` units a line; 0 without a font.
    float width(const std::string& text, float size);

private:
    std::unique_ptr<Font> font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::string error_;
    bool fromFile_ = false;
};

/// Builds the list of a frame.
class RenderListBuilder {
public:
    /// Models and sprite pictures come from `dataDir`; texts from `text`, which must outlive it.
    RenderListBuilder(const std::string& dataDir, TextKit& text);

    /// Fills `out` (cleared first) with what the cameras of `rt` see in a view `view` pixels
    /// big. A mesh or picture that cannot be found is reported through `rt.log` once.
    void build(Runtime& rt, const Vec2& view, RenderList& out);
    /// Draw-only transforms: each object in `extras` (and everything below it) is drawn as if
    /// its own frame were multiplied by the matrix; the objects' transforms stay as they are.
    /// The map must outlive the builder's use of it; null for none.
    void setDrawExtras(const std::unordered_map<const Object*, Mat4>* extras) { extras_ = extras; }

private:
    /// What `cam` sees, into `worldPass`, and what of it is interface into `ui` (when given).
    void collect(Runtime& rt, const Camera& cam, const Mat4& viewM, const Mat4& proj, const Vec2& view,
                 CameraPass& worldPass, CameraPass* ui);
    /// Fills `ui_` with the objects at or below an enabled UiRoot.
    void findUi(Runtime& rt);
    void addMesh(CameraPass& pass, const Mat4& model, const Color& color, Shape shape, bool floor);
    void addShadows(Runtime& rt, const Camera& cam, CameraPass& pass);
    void logOnce(Runtime& rt, const std::string& line);

    TextKit& text_;
    ModelLibrary models_;                    ///< Compound models.
    ImageLibrary images_;                    ///< Sprite pictures.
    std::unordered_set<std::string> logged_; ///< Lines already written.
    std::unordered_set<const Object*> ui_;   ///< This frame's interface objects.
    std::vector<float> texts_;               ///< Text vertices before they are put in drawing order.
    Vec4 planes_[6];                         ///< The camera being collected: its view volume, planes facing in.
    Mat4 view_{1.0f};                        ///< Its world-to-view matrix.
    float pixelsPerUnit_ = 1.0f;             ///< Screen pixels per world unit at a view distance of 1.
    const std::unordered_map<const Object*, Mat4>* extras_ = nullptr; ///< Draw-only transforms.
};

} // namespace orc
