#pragma once
// Draws a runtime's world with OpenGL 3.3 core, keeping to what OpenGL ES 3.0 / WebGL 2 have.
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/ModelLibrary.h"

namespace orc {

class Runtime;
class Camera;

/// A rectangle of the drawable surface in pixels, y from the bottom (GL's convention).
struct ViewRect {
    int x = 0;      ///< Left.
    int y = 0;      ///< Bottom.
    int width = 1;  ///< Pixels.
    int height = 1; ///< Pixels.
};

/// How many draw calls and things the last frame took.
struct RenderStats {
    int drawCalls = 0;  ///< Calls into GL that draw.
    int meshes = 0;     ///< Mesh instances drawn.
    int sprites = 0;    ///< Sprites, shadow blobs and joystick parts drawn.
    int texts = 0;      ///< Texts drawn.
};

/// The renderer. Needs a current GL context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Makes shaders and buffers and reads the font; false with one line in `error` when GL
    /// is not usable. A missing font is not fatal: `fontError()` says so and texts are not drawn.
    bool init(const std::string& dataDir, std::string& error);
    /// Why texts are not drawn; empty when the font loaded.
    const std::string& fontError() const { return fontError_; }
    /// Draws every camera of `rt` into `view` of a `surface` big drawable (the rest is cleared
    /// black), then the on-screen joysticks. `log` gets a line for each missing mesh or image, once.
    void render(Runtime& rt, const ViewRect& view, int surfaceWidth, int surfaceHeight);
    /// What the last `render` drew.
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    /// One mesh instance to draw.
    struct MeshItem {
        const GpuMesh* mesh = nullptr;
        Mat4 model{1.0f};
        Color color{1.0f};
        float pattern = 0.0f;
        float depth = 0.0f; ///< Distance along the camera's view, for sorting.
    };
    /// A see-through thing drawn back to front.
    struct BlendItem {
        int kind = 0;       ///< 0 mesh, 1 sprite, 2 text.
        float depth = 0.0f;
        MeshItem mesh;
        const void* component = nullptr;
        Mat4 model{1.0f};
    };
    struct Glyph {
        bool ink = false;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Image {
        GLuint texture = 0;
        bool ok = false;
    };

    GLuint program(const char* vertex, const char* fragment, std::string& error);
    const GpuMesh* meshFor(const std::string& name);
    void uploadMesh(const std::string& name);
    void collect(Runtime& rt, const Camera& cam, const Mat4& view);
    void drawOpaque(const Mat4& viewProj, const Vec3& camPos, const Color& fog, float farDist);
    void drawInstances(const GpuMesh& mesh, const std::vector<MeshItem>& items, size_t from, size_t to);
    void setMeshUniforms(const Mat4& viewProj, const Vec3& camPos, const Color& fog, float farDist);
    void drawShadows(Runtime& rt, const Camera& cam, const Mat4& viewProj);
    void drawSprite(const Mat4& mvp, const Vec2& size, const Color& color, int shape, GLuint image);
    void drawText(const void* textMesh, const Mat4& mvp);
    void drawJoysticks(Runtime& rt, const ViewRect& view);
    const Glyph& glyph(char32_t cp);
    const Image& image(const std::string& name);
    void logOnce(Runtime& rt, const std::string& line);

    std::string dataDir_;
    GLuint meshProgram_ = 0, spriteProgram_ = 0, textProgram_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    std::map<std::string, GpuMesh> meshes_;           ///< Built-in shapes on the GPU.
    std::unique_ptr<ModelLibrary> models_;            ///< Compound models.
    std::map<std::string, Image> images_;             ///< Sprite images by name.
    std::unordered_set<std::string> logged_;          ///< Lines already written.

    std::unique_ptr<Font> font_;                      ///< Null when it could not be read.
    std::string fontError_;
    GLuint atlas_ = 0;                                ///< Glyph distance atlas (one channel).
    int atlasSize_ = 1024;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;        ///< Packing cursor.
    std::map<char32_t, Glyph> glyphs_;                ///< Glyphs in the atlas.

    std::vector<MeshItem> opaque_;                    ///< This camera's solid meshes, by mesh.
    std::vector<BlendItem> blended_;                  ///< This camera's see-through things.
    std::vector<float> scratch_;                      ///< Instance data being uploaded.
    Runtime* rt_ = nullptr;                           ///< During render only.
    RenderStats stats_;
};

} // namespace orc
