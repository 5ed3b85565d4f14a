/*
 * Turns a render list into instanced OpenGL calls and counts them. Each frame, `draw` first brings
 * the glyph texture and text vertices up to date, then walks the camera passes: solid meshes,
 * shadow blobs, see-through layer, and last the screen layer over them. Meshes and sprites pack
 * their instances into one scratch vector and one shared instance buffer, refilled before each
 * such call, so a batch has to be drawn before the next is packed. Shapes and pictures reach the
 * GPU on first use and stay until the renderer is destroyed. `init` must succeed before the first
 * `draw`.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlShaders.h"

namespace orc {

namespace {

// 16 + 4 + 4 floats. The stride in `bindInstanceAttributes`, the packing in `drawInstances` and
// `drawSprites`, and the shader inputs at locations 2 to 7 must change together.
constexpr int kInstanceFloats = 24; ///< Model matrix, colour, extra.

} // namespace

GlRenderer::GlRenderer() = default;

// Also works after an `init` that stopped halfway: GL ignores the name 0 in these delete calls, so
// members never filled do no harm.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [img, tex] : textures_) glDeleteTextures(1, &tex);
    if (atlas_) glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &textVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &textVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(spriteProgram_);
    glDeleteProgram(textProgram_);
}

// Stops at the first program that fails, with the message from `buildShaderProgram` in `error`.
// Programs built before that stay in their members for the destructor to delete.
bool GlRenderer::init(std::string& error) {
    meshProgram_ = buildShaderProgram(glsl::kMeshVertex, glsl::kMeshFragment, error);
    if (!meshProgram_) return false;
    spriteProgram_ = buildShaderProgram(glsl::kSpriteVertex, glsl::kSpriteFragment, error);
    if (!spriteProgram_) return false;
    textProgram_ = buildShaderProgram(glsl::kTextVertex, glsl::kTextFragment, error);
    if (!textProgram_) return false;
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // Filled by position, so the order here must match the fields of `MeshUniforms`. A name the
    // linked program does not use gives -1, which the glUniform calls ignore.
    mu_ = {at(meshProgram_, "uViewProj"), at(meshProgram_, "uLightDir"), at(meshProgram_, "uLightColor"),
           at(meshProgram_, "uSky"),      at(meshProgram_, "uGround"),   at(meshProgram_, "uCamPos"),
           at(meshProgram_, "uFogColor"), at(meshProgram_, "uFog")};
    su_ = {at(spriteProgram_, "uViewProj"), at(spriteProgram_, "uImage")};
    tu_ = {at(textProgram_, "uViewProj"), at(textProgram_, "uAtlas")};

    // Must be made before `bindInstanceAttributes` runs, as a vertex array records the buffer
    // bound at that moment. Its storage comes later, with each instanced draw.
    glGenBuffers(1, &instanceVbo_);

    // Ordered for a four-vertex triangle strip: bottom left, bottom right, top left, top right.
    // The square has side 1 around the origin, and the vertex shader multiplies it by the sprite's
    // size.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    bindInstanceAttributes();

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const GLsizei stride = kTextVertexFloats * sizeof(float);
    const int sizes[4] = {3, 2, 4, 4};
    // Position, UV, colour and outline start at floats 0, 3, 5 and 9, so at bytes 0, 12, 20 and
    // 36, and take 13 floats together. The step adds the size of the current attribute before
    // moving `i` on; the other way round the offsets would be wrong.
    for (int i = 0, offset = 0; i < 4; offset += sizes[i], ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offset * sizeof(float))));
    }
    glBindVertexArray(0);

    // GL holds an error until it is asked for, so one raised before `init` and never fetched makes
    // it fail here too.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlRenderer::bindInstanceAttributes() {
    // Per-instance attributes of the bound vertex array come from the shared instance buffer:
    // a model matrix, a colour and four more numbers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Attributes hold at most four floats, so the matrix takes four locations, one per column.
    // Locations 2 to 5 are the matrix, 6 is the colour at byte 64 and 7 the extra numbers at byte
    // 80.
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
        // Steps once per instance instead of once per vertex, so the whole shape shares one matrix
        // and colour.
        glVertexAttribDivisor(2 + i, 1);
    }
}

// Builds the shape on first request and finds it in the map afterwards. The returned reference
// survives later insertions, since std::map does not move its elements. Building changes the bound
// vertex array and array buffer, so callers bind their own after this call.
const GlRenderer::GpuMesh& GlRenderer::mesh(MeshId id) {
    if (auto it = meshes_.find(id); it != meshes_.end()) return it->second;
    const MeshData data = buildShape(meshShape(id), meshDetail(id));
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    // The normal is read straight after the position, so `MeshVertex` must begin with those two,
    // in that order.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is part of the vertex array's state, so this must happen while
    // `m.vao` is bound. Drawing then needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.count = static_cast<GLsizei>(data.indices.size());
    bindInstanceAttributes();
    glBindVertexArray(0);
    return meshes_.emplace(id, m).first->second;
}

// Allocates the whole texture the first time or when another atlas is passed; otherwise it sends
// the changed rows. It leaves texture unit 0 active.
void GlRenderer::uploadAtlas(GlyphAtlas& atlas) {
    const int size = GlyphAtlas::kSize;
    glActiveTexture(GL_TEXTURE0);
    // Rows are packed with no padding at one byte a pixel; GL's default would expect each row to
    // start on a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!atlas_ || atlasSource_ != &atlas) {
        if (!atlas_) glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasSource_ = &atlas;
    } else if (atlas.dirtyBottom() > atlas.dirtyTop()) {
        // Only the rows that new glyphs went into.
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // The bottom row is exclusive: with top 10 and bottom 14, four rows go up, starting 10 *
        // `size` bytes into the pixels.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyTop(), size, atlas.dirtyBottom() - atlas.dirtyTop(), GL_RED,
                        GL_UNSIGNED_BYTE, atlas.pixels().data() + static_cast<size_t>(atlas.dirtyTop()) * size);
    }
    // Comes after the upload, which reads the range of changed rows from the atlas. The version
    // kept next lets `draw` skip this method until the atlas changes.
    atlas.markUploaded();
    atlasVersion_ = atlas.version();
}

// Cached by the image's address, so pixels changed later at the same address are not sent again. A
// cached texture is returned without being bound; the caller binds it.
GLuint GlRenderer::texture(const Image& image) {
    if (auto it = textures_.find(&image); it != textures_.end()) return it->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return textures_.emplace(&image, tex).first->second;
}

// Selects the mesh program as well as filling it, so it must run before `drawInstances`, and again
// once sprites or texts have switched programs.
void GlRenderer::setMeshUniforms(const CameraPass& pass) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    // Points from the surface towards the light, and has length 1 because the shader uses its dot
    // product with the normal as it is.
    const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.4f));
    glUniform3fv(mu_.lightDir, 1, glm::value_ptr(light));
    glUniform3f(mu_.lightColor, 0.62f, 0.58f, 0.52f);
    glUniform3f(mu_.sky, 0.56f, 0.60f, 0.68f);
    glUniform3f(mu_.ground, 0.34f, 0.31f, 0.30f);
    glUniform3fv(mu_.camPos, 1, glm::value_ptr(pass.eye));
    // Fog takes the background's colour, so far things fade towards it. The vertex shader halves
    // the amount, so they never vanish fully.
    glUniform3f(mu_.fogColor, pass.clearColor.r, pass.clearColor.g, pass.clearColor.b);
    // Fog ends at the far plane but no further than 90, and starts at half of that but no further
    // than 30. A far plane of 200 gives 30 to 90; one of 40 gives 20 to 40.
    const float fogEnd = std::min(pass.far, 90.0f);
    glUniform2f(mu_.fog, std::min(30.0f, fogEnd * 0.5f), fogEnd);
}

// Needs at least one item, all of the same mesh, as the first one's shape is drawn for the whole
// batch. The mesh program must already be in use.
void GlRenderer::drawInstances(const MeshDraw* items, size_t count) {
    scratch_.clear();
    for (size_t i = 0; i < count; ++i) {
        const MeshDraw& it = items[i];
        const float* m = glm::value_ptr(it.model);
        scratch_.insert(scratch_.end(), m, m + 16);
        // A 1 in the first extra number switches on the shader's checker pattern for floors.
        scratch_.insert(scratch_.end(),
                        {it.color.r, it.color.g, it.color.b, it.color.a, it.floor ? 1.0f : 0.0f, 0, 0, 0});
    }
    // Fetched before the bindings below, because building a new mesh would undo them.
    const GpuMesh& gm = mesh(items[0].mesh);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the whole storage on each call. The vertex arrays refer to the buffer by name, so
    // their attributes stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(gm.vao);
    glDrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(count);
    stats_.triangles += static_cast<long>(gm.count / 3) * static_cast<long>(count);
}

void GlRenderer::drawMeshRuns(const std::vector<MeshDraw>& items) {
    // The list comes grouped by mesh: one instanced call per run.
    size_t start = 0;
    // Runs one step past the end so that the last run is drawn too; the size test comes first and
    // keeps that step from reading an item. For meshes A A B, step 2 draws two of A and step 3
    // draws B. An empty list draws nothing.
    for (size_t i = 1; i <= items.size(); ++i)
        if (i == items.size() || items[i].mesh != items[start].mesh) {
            drawInstances(&items[start], i - start);
            start = i;
        }
}

// Needs at least one item. One texture is bound for the batch, taken from the first item, so
// callers group sprites by image.
void GlRenderer::drawSprites(const Mat4& viewProj, const SpriteDraw* const* items, size_t count) {
    scratch_.clear();
    for (size_t i = 0; i < count; ++i) {
        const SpriteDraw& it = *items[i];
        const float* m = glm::value_ptr(it.model);
        scratch_.insert(scratch_.end(), m, m + 16);
        // The shape travels as a float, and the fragment shader tells shapes apart by thresholds
        // halfway between whole numbers.
        scratch_.insert(scratch_.end(), {it.color.r, it.color.g, it.color.b, it.color.a, it.size.x, it.size.y,
                                         static_cast<float>(it.shape), 0});
    }
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(su_.image, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, items[0]->image ? texture(*items[0]->image) : 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(quadVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.sprites += static_cast<int>(count);
}

// `first` and `count` are in vertices of the frame's text buffer, while `texts` just feeds the
// statistics. Without an atlas texture nothing is drawn or counted.
void GlRenderer::drawTexts(const Mat4& viewProj, uint32_t first, uint32_t count, int texts) {
    if (count == 0 || !atlas_) return;
    glUseProgram(textProgram_);
    glUniformMatrix4fv(tu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(tu_.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(textVao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.texts += texts;
}

void GlRenderer::drawLayer(const DrawLayer& layer, const Mat4& viewProj, const CameraPass* pass) {
    // Neighbours in the order that can share a call do: see-through meshes of one shape,
    // pictures of one image, texts next to each other in the buffer.
    run_.clear();
    // May still hold the pass's shadows, which `draw` collects in the same vector.
    sprites_.clear();
    uint32_t textFirst = 0, textCount = 0;
    int texts = 0;
    // At most one of the three batches is waiting at a time, because each branch below flushes
    // before a different kind joins. That keeps the layer's order, on which blending depends.
    auto flush = [&] {
        if (!run_.empty()) {
            // Set again for each batch, since a sprite or text batch in between leaves another
            // program in use.
            if (pass) setMeshUniforms(*pass);
            drawInstances(run_.data(), run_.size());
            run_.clear();
        }
        if (!sprites_.empty()) {
            // Sprites and texts are flat and may be seen from behind or mirrored, so culling is
            // off while they draw and back on for meshes.
            glDisable(GL_CULL_FACE);
            drawSprites(viewProj, sprites_.data(), sprites_.size());
            glEnable(GL_CULL_FACE);
            sprites_.clear();
        }
        if (texts > 0) {
            glDisable(GL_CULL_FACE);
            drawTexts(viewProj, textFirst, textCount, texts);
            glEnable(GL_CULL_FACE);
            textCount = 0;
            texts = 0;
        }
    };
    for (const LayerItem& item : layer.order) {
        if (item.kind == LayerItem::Mesh) {
            const MeshDraw& m = layer.meshes[item.index];
            if (!sprites_.empty() || texts > 0 || (!run_.empty() && run_.front().mesh != m.mesh)) flush();
            run_.push_back(m);
        } else if (item.kind == LayerItem::Sprite) {
            const SpriteDraw& s = layer.sprites[item.index];
            if (!run_.empty() || texts > 0 || (!sprites_.empty() && sprites_.front()->image != s.image)) flush();
            // Holds a pointer into the layer, which must stay unchanged until the flush; meshes
            // are copied instead, as `drawInstances` wants them side by side.
            sprites_.push_back(&s);
        } else {
            const TextDraw& t = layer.texts[item.index];
            // A text joins if its vertices start where the batch ends: after one with first 0 and
            // count 12, a text starting at 12 joins and one starting at 18 flushes.
            if (!run_.empty() || !sprites_.empty() || (texts > 0 && textFirst + textCount != t.first)) flush();
            if (texts == 0) textFirst = t.first;
            textCount += t.count;
            ++texts;
        }
    }
    flush();
}

void GlRenderer::draw(const RenderList& list, GlyphAtlas* atlas, const ViewRect& view, int surfaceWidth,
                      int surfaceHeight) {
    stats_ = RenderStats{};
    if (atlas && (atlasSource_ != atlas || atlas->version() != atlasVersion_)) uploadAtlas(*atlas);
    // Uploaded once for the whole frame; the camera layers and the screen layer then draw ranges
    // of this buffer.
    if (!list.textVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.textVertices.size() * sizeof(float)),
                     list.textVertices.data(), GL_STREAM_DRAW);
    }
    // Clears obey the scissor, so it must be off for the bars to be reached.
    glDisable(GL_SCISSOR_TEST);
    // The bars beside a letterboxed view are black (or the scene's background); a view that
    // fills the surface needs no extra clear (a software renderer feels every full-screen pass).
    if (view.x > 0 || view.y > 0 || view.width < surfaceWidth || view.height < surfaceHeight) {
        glViewport(0, 0, surfaceWidth, surfaceHeight);
        const Color bars = barsOfBackdrop_ && list.passCount > 0 ? list.passes[0].clearColor : Color(0.0f);
        glClearColor(bars.r, bars.g, bars.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glViewport(view.x, view.y, view.width, view.height);
    glScissor(view.x, view.y, view.width, view.height);
    // From here on clears stay inside the view and leave the bars as they are.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's world is left-handed and the view matrix mirrors z, so outside faces, wound
    // counter-clockwise in the world, reach the screen clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (list.passCount == 0) {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t pi = 0; pi < list.passCount; ++pi) {
        const CameraPass& pass = list.passes[pi];
        if (pi == 0) {
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Later cameras draw over the first one's picture.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDepthMask(GL_TRUE);
        if (!pass.opaque.empty()) {
            // Solid things overwrite: no blending, which a software renderer would pay per pixel.
            glDisable(GL_BLEND);
            setMeshUniforms(pass);
            drawMeshRuns(pass.opaque);
            glEnable(GL_BLEND);
        }
        // See-through things are still tested against the solid depth but write none, so they do
        // not cut holes in each other.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (!pass.shadows.empty()) {
            sprites_.clear();
            for (const SpriteDraw& sh : pass.shadows) sprites_.push_back(&sh);
            drawSprites(pass.viewProj, sprites_.data(), sprites_.size());
        }
        glEnable(GL_CULL_FACE);
        drawLayer(pass.blended, pass.viewProj, &pass);
        // Must be back on before the next pass or frame, because glClear leaves the depth buffer
        // untouched while depth writes are off.
        glDepthMask(GL_TRUE);
    }

    if (!list.screen.order.empty()) {
        // Puts the origin at the top left with y going down. For a `list.view` of 800 by 600, (0,
        // 0) lands in the top left corner of the viewport and (800, 600) in the bottom right,
        // whatever the viewport's size in pixels.
        const Mat4 ortho = glm::ortho(0.0f, list.view.x, list.view.y, 0.0f, -1.0f, 1.0f);
        // Depth left by the last camera must not hide the screen layer; its order alone decides
        // what covers what.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        drawLayer(list.screen, ortho, nullptr);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace orc
