#pragma once
// Draws render lists with OpenGL 3.3 core, keeping to what OpenGL ES 3.0 / WebGL 2 have. It
// knows nothing of scenes: what to draw comes in a RenderList.
#include <map>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/ViewRect.h"

namespace orc {

class GlyphAtlas;

/// How many draw calls and things the last frame took.
struct RenderStats {
    int drawCalls = 0;  ///< Calls into GL that draw.
    int meshes = 0;     ///< Mesh instances drawn.
    int sprites = 0;    ///< Sprites, shadow blobs and joystick parts drawn.
    int texts = 0;      ///< Texts drawn.
    long triangles = 0; ///< Triangles of the meshes drawn.
};

/// The renderer. Needs a current GL context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Makes shaders and buffers; false with one line in `error` when GL is not usable.
    bool init(std::string& error);
    /// Draws `list` into `view` of a `surface` big drawable (the rest is cleared black, or to
    /// the first camera's background with `setBarsOfBackdrop(true)`). `atlas` holds the glyphs
    /// of its texts (null: no texts); glyphs added since the last frame are uploaded first.
    void draw(const RenderList& list, GlyphAtlas* atlas, const ViewRect& view, int surfaceWidth, int surfaceHeight);
    /// The bars beside a letterboxed view take the scene's background colour instead of black
    /// (a phone's page, where black bars look like a fault).
    void setBarsOfBackdrop(bool on) { barsOfBackdrop_ = on; }
    /// What the last `draw` drew.
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    /// Uniform places of the mesh, sprite and text programs.
    struct MeshUniforms {
        GLint viewProj, lightDir, lightColor, sky, ground, camPos, fogColor, fog;
    };
    struct SpriteUniforms {
        GLint viewProj, image;
    };
    struct TextUniforms {
        GLint viewProj, atlas;
    };

    const GpuMesh& mesh(MeshId id);
    void uploadAtlas(GlyphAtlas& atlas);
    GLuint texture(const Image& image);
    void setMeshUniforms(const CameraPass& pass);
    void drawInstances(const MeshDraw* items, size_t count);
    void drawMeshRuns(const std::vector<MeshDraw>& items);
    void bindInstanceAttributes();
    void drawSprites(const Mat4& viewProj, const SpriteDraw* const* items, size_t count);
    void drawTexts(const Mat4& viewProj, uint32_t first, uint32_t count, int texts);
    void drawLayer(const DrawLayer& layer, const Mat4& viewProj, const CameraPass* pass);

    GLuint meshProgram_ = 0, spriteProgram_ = 0, textProgram_ = 0;
    MeshUniforms mu_{};
    SpriteUniforms su_{};
    TextUniforms tu_{};
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    std::map<MeshId, GpuMesh> meshes_;        ///< Shapes on the GPU, made on first use.
    std::map<const Image*, GLuint> textures_; ///< Sprite pictures on the GPU.
    GLuint atlas_ = 0;                        ///< The glyph atlas (one channel).
    const GlyphAtlas* atlasSource_ = nullptr; ///< Whose glyphs it holds.
    uint32_t atlasVersion_ = 0;               ///< Its version when last uploaded.
    std::vector<float> scratch_;              ///< Instance data being uploaded.
    std::vector<MeshDraw> run_;               ///< See-through meshes waiting to share a call.
    std::vector<const SpriteDraw*> sprites_;  ///< Pictures waiting to share a call.
    RenderStats stats_;
    bool barsOfBackdrop_ = false; ///< Bars in the first camera's background colour.
};

} // namespace orc
