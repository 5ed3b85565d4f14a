#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShader.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <stb_image.h>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextLayout.h"
#include "engine/render/gl/GlShaders.h"

namespace orc {

namespace {

constexpr float kGlyphPixels = 48.0f; ///< Atlas glyph size, pixels per line.
constexpr int kGlyphPad = 6;          ///< Distance margin around each glyph, pixels.
constexpr int kInstanceFloats = 24;   ///< Model matrix, colour, extra.

int shapeIndex(const std::string& sprite) {
    if (sprite == "square") return 0;
    if (sprite == "circle") return 1;
    if (sprite == "ring") return 2;
    if (sprite == "rounded") return 3;
    return 4;
}

Vec3 translationOf(const Mat4& m) { return Vec3(m[3]); }

/// True when the object or one of its first few levels of children shows a mesh.
bool showsMesh(const Object& o, int depth) {
    if (auto m = o.get<MeshRenderer>(); m && m->enabled()) return true;
    if (depth <= 0) return false;
    for (auto& c : o.children())
        if (c->activeSelf() && showsMesh(*c, depth - 1)) return true;
    return false;
}

bool isFloor(const Object& o) {
    auto m = o.get<MeshRenderer>();
    return m && m->floor;
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& [name, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [name, img] : images_)
        if (img.texture) glDeleteTextures(1, &img.texture);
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

GLuint GlRenderer::program(const char* vertex, const char* fragment, std::string& error) {
    return buildShaderProgram(vertex, fragment, error);
}

bool GlRenderer::init(const std::string& dataDir, std::string& error) {
    dataDir_ = dataDir;
    models_ = std::make_unique<ModelLibrary>(dataDir);
    meshProgram_ = program(glsl::kMeshVertex, glsl::kMeshFragment, error);
    if (!meshProgram_) return false;
    spriteProgram_ = program(glsl::kSpriteVertex, glsl::kSpriteFragment, error);
    if (!spriteProgram_) return false;
    textProgram_ = program(glsl::kTextVertex, glsl::kTextFragment, error);
    if (!textProgram_) return false;

    glGenBuffers(1, &instanceVbo_);

    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    font_ = Font::load(gameFontPath(dataDir), fontError_);
    if (font_) {
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        std::vector<uint8_t> zero(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlRenderer::uploadMesh(const std::string& name) {
    auto data = buildPrimitive(name);
    if (!data) return;
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    m.count = static_cast<GLsizei>(data->indices.size());
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
        glVertexAttribDivisor(2 + i, 1);
    }
    glBindVertexArray(0);
    meshes_[name] = m;
}

const GlRenderer::GpuMesh* GlRenderer::meshFor(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return &it->second;
    if (!isPrimitiveName(name)) return nullptr;
    uploadMesh(name);
    it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : &it->second;
}

void GlRenderer::logOnce(Runtime& rt, const std::string& line) {
    if (logged_.insert(line).second) rt.log(line);
}

void GlRenderer::collect(Runtime& rt, const Camera& cam, const Mat4& view) {
    opaque_.clear();
    blended_.clear();
    auto depthOf = [&](const Mat4& model) { return -(view * Vec4(translationOf(model), 1.0f)).z; };
    auto addMesh = [&](const GpuMesh* mesh, const Mat4& model, const Color& color, float pattern) {
        MeshItem item{mesh, model, color, pattern, depthOf(model)};
        if (color.a < 0.999f) {
            BlendItem b;
            b.kind = 0;
            b.depth = item.depth;
            b.mesh = item;
            blended_.push_back(b);
        } else {
            opaque_.push_back(item);
        }
    };
    rt.forEachActive([&](Object& o) {
        if (o.removing() || !cam.drawsLayer(o.layer)) return;
        bool haveMatrix = false;
        Mat4 world(1.0f);
        for (auto& c : o.components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->removing()) continue;
            auto mr = dynamic_cast<MeshRenderer*>(comp);
            auto sr = mr ? nullptr : dynamic_cast<SpriteRenderer*>(comp);
            auto tm = (mr || sr) ? nullptr : dynamic_cast<TextMesh*>(comp);
            if (!mr && !sr && !tm) continue;
            if (!haveMatrix) {
                world = o.transform().localToWorld();
                haveMatrix = true;
            }
            if (mr) {
                const float pattern = mr->floor ? 1.0f : 0.0f;
                if (const GpuMesh* m = meshFor(mr->mesh)) {
                    addMesh(m, world, mr->color, pattern);
                } else {
                    std::string err;
                    const auto* parts = models_->find(mr->mesh, err);
                    if (!parts) {
                        if (!err.empty()) logOnce(rt, o.name + ": " + err); // said once per name
                        continue;
                    }
                    for (const ModelPart& p : *parts) {
                        const GpuMesh* pm = meshFor(p.mesh);
                        if (!pm) continue;
                        Color col = p.ownColor ? Color(Vec3(p.color), p.color.a * mr->color.a) : mr->color;
                        addMesh(pm, world * p.local, col, pattern);
                    }
                }
            } else if (sr) {
                if (sr->color.a <= 0.0f) continue;
                BlendItem b;
                b.kind = 1;
                b.model = world;
                b.depth = depthOf(world);
                b.component = sr;
                blended_.push_back(b);
            } else if (tm) {
                if (tm->text.empty() || !font_ || tm->color.a <= 0.0f) continue;
                BlendItem b;
                b.kind = 2;
                b.model = world * glm::translate(Mat4(1.0f), Vec3(0, 0, tm->offsetZ));
                b.depth = depthOf(b.model);
                b.component = tm;
                blended_.push_back(b);
            }
        }
    });
}

void GlRenderer::setMeshUniforms(const Mat4& viewProj, const Vec3& camPos, const Color& fog, float farDist) {
    glUseProgram(meshProgram_);
    auto loc = [&](const char* n) { return glGetUniformLocation(meshProgram_, n); };
    glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.4f));
    glUniform3fv(loc("uLightDir"), 1, glm::value_ptr(light));
    glUniform3f(loc("uLightColor"), 0.62f, 0.58f, 0.52f);
    glUniform3f(loc("uSky"), 0.56f, 0.60f, 0.68f);
    glUniform3f(loc("uGround"), 0.34f, 0.31f, 0.30f);
    glUniform3fv(loc("uCamPos"), 1, glm::value_ptr(camPos));
    glUniform3f(loc("uFogColor"), fog.r, fog.g, fog.b);
    const float fogEnd = std::min(farDist, 90.0f);
    glUniform2f(loc("uFog"), std::min(30.0f, fogEnd * 0.5f), fogEnd);
}

void GlRenderer::drawInstances(const GpuMesh& mesh, const std::vector<MeshItem>& items, size_t from, size_t to) {
    scratch_.clear();
    for (size_t i = from; i < to; ++i) {
        const MeshItem& it = items[i];
        const float* m = glm::value_ptr(it.model);
        scratch_.insert(scratch_.end(), m, m + 16);
        scratch_.insert(scratch_.end(), {it.color.r, it.color.g, it.color.b, it.color.a, it.pattern, 0, 0, 0});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(to - from));
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(to - from);
}

void GlRenderer::drawOpaque(const Mat4& viewProj, const Vec3& camPos, const Color& fog, float farDist) {
    if (opaque_.empty()) return;
    // One instanced call per shape: coins, bullets and mines of a busy level share calls.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.mesh < b.mesh; });
    setMeshUniforms(viewProj, camPos, fog, farDist);
    size_t start = 0;
    for (size_t i = 1; i <= opaque_.size(); ++i)
        if (i == opaque_.size() || opaque_[i].mesh != opaque_[start].mesh) {
            drawInstances(*opaque_[start].mesh, opaque_, start, i);
            start = i;
        }
}

void GlRenderer::drawSprite(const Mat4& mvp, const Vec2& size, const Color& color, int shape, GLuint image) {
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform2f(glGetUniformLocation(spriteProgram_, "uSize"), size.x, size.y);
    glUniform4f(glGetUniformLocation(spriteProgram_, "uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(glGetUniformLocation(spriteProgram_, "uShape"), shape);
    glUniform1i(glGetUniformLocation(spriteProgram_, "uImage"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
    ++stats_.sprites;
}

void GlRenderer::drawShadows(Runtime& rt, const Camera& cam, const Mat4& viewProj) {
    // A soft dark blob on the ground under every shown thing with a collider near the ground:
    // cheap, and enough to see where things stand.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const Mat4 flat = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    auto extentOf = [](const WorldBox& box) {
        Vec3 ext(0.0f);
        for (int i = 0; i < 3; ++i) ext += glm::abs(box.axes[i]) * box.half[i];
        return ext;
    };
    // Blobs lie on floors only (colliders of objects whose mesh is marked a floor), never in the air beyond them.
    struct Surface {
        Vec3 min, max;
    };
    std::vector<Surface> grounds;
    for (Collider* c : rt.liveColliders())
        if (isFloor(*c->object())) {
            const WorldBox box = c->worldBox();
            const Vec3 ext = extentOf(box);
            grounds.push_back({box.center - ext, box.center + ext});
        }
    for (Collider* c : rt.liveColliders()) {
        Object& o = *c->object();
        if (isFloor(o) || !cam.drawsLayer(o.layer) || !showsMesh(o, 3)) continue;
        const WorldBox box = c->worldBox();
        const Vec3 ext = extentOf(box);
        const float bottom = box.center.y - ext.y;
        const Surface* under = nullptr;
        for (const Surface& g : grounds)
            if (box.center.x >= g.min.x && box.center.x <= g.max.x && box.center.z >= g.min.z &&
                box.center.z <= g.max.z && g.max.y <= bottom + 0.3f && (!under || g.max.y > under->max.y))
                under = &g;
        if (!under) continue;
        const float height = bottom - under->max.y;
        if (height > 3.0f || box.center.y < under->max.y) continue;
        const float fade = 1.0f - std::clamp(height / 3.0f, 0.0f, 1.0f);
        const Vec2 size(std::max(ext.x, 0.1f) * 2.6f, std::max(ext.z, 0.1f) * 2.6f);
        const Mat4 model = glm::translate(Mat4(1.0f), Vec3(box.center.x, under->max.y + 0.015f, box.center.z)) * flat;
        drawSprite(viewProj * model, size, Color(0.05f, 0.08f, 0.1f, 0.34f * fade), 5, 0);
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

const GlRenderer::Image& GlRenderer::image(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    Image img;
    bool plain = !name.empty();
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) plain = false;
    if (plain && name.find("..") == std::string::npos) {
        const std::string file = dataDir_ + "/sprites/" + (name.size() > 4 && name.ends_with(".png") ? name : name + ".png");
        int w = 0, h = 0, n = 0;
        if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
            glGenTextures(1, &img.texture);
            glBindTexture(GL_TEXTURE_2D, img.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            stbi_image_free(px);
            img.ok = true;
        }
    }
    return images_.emplace(name, img).first->second;
}

const GlRenderer::Glyph& GlRenderer::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    // Glyphs are drawn into the atlas the first time a text needs them.
    if (auto bmp = font_->distanceBitmap(cp, kGlyphPixels, kGlyphPad)) {
        if (shelfX_ + bmp->width + 1 > atlasSize_) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + bmp->height + 1 <= atlasSize_) {
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, bmp->width, bmp->height, GL_RED, GL_UNSIGNED_BYTE,
                            bmp->pixels.data());
            const float s = 1.0f / static_cast<float>(atlasSize_);
            g.ink = true;
            g.u0 = shelfX_ * s;
            g.v0 = shelfY_ * s;
            g.u1 = (shelfX_ + bmp->width) * s;
            g.v1 = (shelfY_ + bmp->height) * s;
            g.x0 = bmp->x0;
            g.y0 = bmp->y0;
            g.x1 = bmp->x1;
            g.y1 = bmp->y1;
            shelfX_ += bmp->width + 1;
            shelfH_ = std::max(shelfH_, bmp->height);
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

void GlRenderer::drawText(const void* component, const Mat4& mvp) {
    const auto& tm = *static_cast<const TextMesh*>(component);
    const TextLayout layout = layoutText(*font_, tm.text, tm.size, tm.anchor);
    scratch_.clear();
    for (const PlacedGlyph& p : layout.glyphs) {
        const Glyph& g = glyph(p.codepoint);
        if (!g.ink) continue;
        const float x0 = p.pen.x + g.x0 * tm.size, x1 = p.pen.x + g.x1 * tm.size;
        const float y0 = p.pen.y + g.y0 * tm.size, y1 = p.pen.y + g.y1 * tm.size;
        // The atlas holds rows top first: the glyph's top edge is at v0.
        scratch_.insert(scratch_.end(), {x0, y0, g.u0, g.v1, x1, y0, g.u1, g.v1, x1, y1, g.u1, g.v0,
                                         x0, y0, g.u0, g.v1, x1, y1, g.u1, g.v0, x0, y1, g.u0, g.v0});
    }
    if (scratch_.empty()) return;
    glUseProgram(textProgram_);
    glUniformMatrix4fv(glGetUniformLocation(textProgram_, "uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4f(glGetUniformLocation(textProgram_, "uColor"), tm.color.r, tm.color.g, tm.color.b, tm.color.a);
    glUniform4f(glGetUniformLocation(textProgram_, "uOutline"), tm.outline.r, tm.outline.g, tm.outline.b,
                tm.outline.a);
    glUniform1i(glGetUniformLocation(textProgram_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 4));
    ++stats_.drawCalls;
    ++stats_.texts;
}

void GlRenderer::drawJoysticks(Runtime& rt, const ViewRect& view) {
    const Vec2 screen(static_cast<float>(view.width), static_cast<float>(view.height));
    const Mat4 ortho = glm::ortho(0.0f, screen.x, screen.y, 0.0f, -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (Joystick* j : rt.componentsOf<Joystick>()) {
        if (!j->enabled() || j->removing() || j->object()->removing()) continue;
        const float travel = j->radius * screen.x;
        if (!(travel > 0.0f)) continue;
        const Vec2 centre = j->touched ? j->centre : j->restCentre(screen);
        const Vec2 knob = centre + Vec2(j->deflection.x, -j->deflection.y) * travel * (j->held ? 1.0f : 0.0f);
        const float a = j->touched || j->held ? 1.0f : 0.65f;
        auto at = [&](const Vec2& p) { return ortho * glm::translate(Mat4(1.0f), Vec3(p, 0.0f)); };
        const Vec2 base(travel * 2.5f);
        drawSprite(at(centre), base, Color(0.08f, 0.12f, 0.18f, 0.22f * a), 1, 0);
        drawSprite(at(centre), base, Color(1.0f, 1.0f, 1.0f, 0.55f * a), 2, 0);
        drawSprite(at(knob + Vec2(0.0f, travel * 0.06f)), Vec2(travel * 1.0f), Color(0, 0, 0, 0.22f * a), 1, 0);
        drawSprite(at(knob), Vec2(travel * 0.92f), Color(0.98f, 0.97f, 0.92f, 0.85f * a), 1, 0);
        drawSprite(at(knob), Vec2(travel * 0.5f), Color(1.0f, 0.78f, 0.3f, 0.55f * a), 1, 0);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::render(Runtime& rt, const ViewRect& view, int surfaceWidth, int surfaceHeight) {
    stats_ = RenderStats{};
    rt_ = &rt;
    glDisable(GL_SCISSOR_TEST);
    // The bars beside a letterboxed view are black; a view that fills the surface needs no
    // extra clear (a software renderer feels every full-screen pass).
    if (view.x > 0 || view.y > 0 || view.width < surfaceWidth || view.height < surfaceHeight) {
        glViewport(0, 0, surfaceWidth, surfaceHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glViewport(view.x, view.y, view.width, view.height);
    glScissor(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's world is left-handed and the view matrix mirrors z, so outside faces, wound
    // counter-clockwise in the world, reach the screen clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<Camera*> cams;
    for (Camera* c : rt.componentsOf<Camera>())
        if (c->enabled() && !c->removing() && !c->object()->removing()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const float aspect = static_cast<float>(view.width) / static_cast<float>(std::max(view.height, 1));
    if (cams.empty()) {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t ci = 0; ci < cams.size(); ++ci) {
        const Camera& cam = *cams[ci];
        if (ci == 0) {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Later cameras draw over the first one's picture.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Mat4 viewM = cam.viewMatrix();
        const Mat4 viewProj = cam.projectionMatrix(aspect) * viewM;
        const Vec3 camPos = cam.object()->transform().position();
        collect(rt, cam, viewM);
        glDepthMask(GL_TRUE);
        // Solid things overwrite: no blending, which a software renderer would pay per pixel.
        glDisable(GL_BLEND);
        drawOpaque(viewProj, camPos, cam.clearColor, cam.far);
        glEnable(GL_BLEND);
        drawShadows(rt, cam, viewProj);

        // See-through things after the solid ones, farthest first.
        std::stable_sort(blended_.begin(), blended_.end(),
                         [](const BlendItem& a, const BlendItem& b) { return a.depth > b.depth; });
        glDepthMask(GL_FALSE);
        std::vector<MeshItem> run;
        auto flushRun = [&] {
            if (run.empty()) return;
            setMeshUniforms(viewProj, camPos, cam.clearColor, cam.far);
            drawInstances(*run.front().mesh, run, 0, run.size());
            run.clear();
        };
        for (const BlendItem& b : blended_) {
            if (b.kind == 0) {
                if (!run.empty() && run.front().mesh != b.mesh.mesh) flushRun();
                run.push_back(b.mesh);
                continue;
            }
            flushRun();
            glDisable(GL_CULL_FACE);
            if (b.kind == 1) {
                const auto& sr = *static_cast<const SpriteRenderer*>(b.component);
                const int shape = shapeIndex(sr.sprite);
                GLuint tex = 0;
                if (shape == 4) {
                    const Image& img = image(sr.sprite);
                    if (!img.ok) {
                        logOnce(rt, sr.object()->name + ": no sprite image \"" + sr.sprite + "\" in " + dataDir_ +
                                        "/sprites");
                        glEnable(GL_CULL_FACE);
                        continue;
                    }
                    tex = img.texture;
                }
                drawSprite(viewProj * b.model, sr.size, sr.color, shape, tex);
            } else {
                drawText(b.component, viewProj * b.model);
            }
            glEnable(GL_CULL_FACE);
        }
        flushRun();
        glDepthMask(GL_TRUE);
    }
    drawJoysticks(rt, view);
    glDisable(GL_SCISSOR_TEST);
    rt_ = nullptr;
}

} // namespace orc
