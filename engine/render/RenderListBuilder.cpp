/*
 * Walks the running scene once per camera and turns it into the plain draw lists of a frame.
 * Building first marks the interface objects, then for each camera fixes the view planes and pixel
 * scale, gathers meshes, sprites and texts, and lays shadow blobs on floors; a last sweep sorts
 * the passes. Text takes two steps: glyph quads go into a scratch buffer as they are found, and
 * are copied into the frame's buffer once the blended order is known.
 */
#include "engine/render/RenderListBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiRoot.h"

namespace orc {

namespace {

/// Half the diagonal of the unit shapes: every built-in shape lies inside this sphere.
constexpr float kShapeRadius = 0.8661f;

// Any name that is not a built-in fill is taken for a picture's name, which the caller then looks
// up.
SpriteShape spriteShape(const std::string& sprite) {
    if (sprite == "square") return SpriteShape::Square;
    if (sprite == "circle") return SpriteShape::Circle;
    if (sprite == "ring") return SpriteShape::Ring;
    if (sprite == "rounded") return SpriteShape::Rounded;
    return SpriteShape::Image;
}

bool isFloor(const Object& o) {
    auto m = o.get<MeshRenderer>();
    return m && m->floor;
}

/// True when the object or one of its first few levels of children shows a mesh.
bool showsMesh(const Object& o, int depth) {
    // The object's own mesh counts even at depth 0; a depth of 3 reaches down to
    // great-grandchildren. Inactive children are skipped with all below them.
    if (auto m = o.get<MeshRenderer>(); m && m->enabled()) return true;
    if (depth <= 0) return false;
    for (auto& c : o.children())
        if (c->activeSelf() && showsMesh(*c, depth - 1)) return true;
    return false;
}

bool roundShape(Shape s) { return s == Shape::Sphere || s == Shape::Cylinder || s == Shape::Cone; }

} // namespace

// Without a font there is no atlas either, so the other methods test the font before they touch
// the atlas.
TextKit::TextKit(const std::string& dataDir, const std::string& atlasFile) {
    font_ = Font::load(gameFontPath(dataDir), error_);
    if (!font_) return;
    atlas_ = std::make_unique<GlyphAtlas>(*font_);
    if (!atlasFile.empty()) fromFile_ = atlas_->load(atlasFile);
}

// Appends six vertices per inked glyph and returns their range, counted in vertices, not floats.
// With 26 floats already in the buffer, first is 2; two inked glyphs then give a count of 12.
TextDraw TextKit::add(std::vector<float>& vertices, const std::string& text, float size, const std::string& anchor,
                      const Mat4& model, const Color& color, const Color& outline) {
    TextDraw t;
    t.first = static_cast<uint32_t>(vertices.size() / kTextVertexFloats);
    if (!font_) return t;
    const TextLayout layout = layoutText(*font_, text, size, anchor);
    auto corner = [&](float x, float y, float u, float v) {
        // Corners are transformed here, so the vertices carry their final place and texts with
        // different matrices can share one buffer.
        const Vec4 p = model * Vec4(x, y, 0.0f, 1.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, u, v, color.r, color.g, color.b, color.a, outline.r, outline.g,
                                         outline.b, outline.a});
    };
    for (const PlacedGlyph& p : layout.glyphs) {
        const AtlasGlyph& g = atlas_->glyph(p.codepoint);
        // A glyph with nothing to draw adds no quad; the pen positions come from the layout, so
        // the gap it leaves stays.
        if (!g.ink) continue;
        const float x0 = p.pen.x + g.x0 * size, x1 = p.pen.x + g.x1 * size;
        const float y0 = p.pen.y + g.y0 * size, y1 = p.pen.y + g.y1 * size;
        // The atlas holds rows top first: the glyph's top edge is at v0.
        corner(x0, y0, g.u0, g.v1);
        corner(x1, y0, g.u1, g.v1);
        corner(x1, y1, g.u1, g.v0);
        corner(x0, y0, g.u0, g.v1);
        corner(x1, y1, g.u1, g.v0);
        corner(x0, y1, g.u0, g.v0);
    }
    t.count = static_cast<uint32_t>(vertices.size() / kTextVertexFloats) - t.first;
    return t;
}

float TextKit::width(const std::string& text, float size) {
    if (!font_) return 0.0f;
    const TextLayout layout = layoutText(*font_, text, size, "middle_center");
    return layout.boxMax.x - layout.boxMin.x;
}

RenderListBuilder::RenderListBuilder(const std::string& dataDir, TextKit& text)
    : text_(text), models_(dataDir), images_(dataDir) {}

// Inserting reports whether the line is new, so a fault met again every frame is logged the first
// time only.
void RenderListBuilder::logOnce(Runtime& rt, const std::string& line) {
    if (logged_.insert(line).second) rt.log(line);
}

// Needs the planes, view matrix and pixel scale that collect sets for the current camera. A mesh
// outside the view is dropped; the rest get a detail level and go to the solid or the blended
// list.
void RenderListBuilder::addMesh(CameraPass& pass, const Mat4& model, const Color& color, Shape shape, bool floor) {
    const Vec3 centre(model[3]);
    // The lengths of the matrix's first three columns are the scales along the shape's own axes.
    const float l0 = glm::length(Vec3(model[0])), l1 = glm::length(Vec3(model[1])), l2 = glm::length(Vec3(model[2]));
    const float radius = kShapeRadius * std::max({l0, l1, l2});
    // Outside the view volume: the GPU would shade its corners only to clip them away.
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return;
    MeshDraw d;
    d.model = model;
    d.color = color;
    d.floor = floor;
    // The view-space z is negated so that depth grows away from the camera, as the farthest-first
    // sort expects.
    d.depth = -(view_ * Vec4(centre, 1.0f)).z;
    int detail = 0;
    if (roundShape(shape) && d.depth > 1e-3f) {
        // Round outlines get as many sides as their size on the screen needs: a coin far away
        // is a few pixels across and shows no difference between 24 sides and 8.
        const float across = shape == Shape::Sphere ? std::max({l0, l1, l2}) : std::max(l0, l2);
        // With 360 pixels per unit, a sphere of diameter 1 at depth 20 is 18 pixels across. Eight
        // sides would stray about 0.69 pixels and ten about 0.44, so it gets level 3.
        detail = detailForDiameter(across * pixelsPerUnit_ / d.depth);
    }
    d.mesh = meshId(shape, detail);
    // Anything short of practically full alpha must be blended, and so sorted by depth; solid
    // meshes are grouped by mesh instead.
    if (color.a < 0.999f)
        pass.blended.add(d);
    else
        pass.opaque.push_back(d);
}

// Fills one camera's passes from the active objects. The interface set must be up to date before
// this runs; texts are left pointing into the scratch buffer until build copies them over.
void RenderListBuilder::collect(Runtime& rt, const Camera& cam, const Mat4& viewM, const Mat4& proj, const Vec2& view,
                                CameraPass& worldPass, CameraPass* ui) {
    view_ = viewM;
    const Mat4 m = proj * viewM;
    // The view volume's planes (rows of the matrix added and taken away), facing inwards.
    for (int i = 0; i < 3; ++i) {
        // glm indexes by column first, so this picks out row i. A point is inside when -w <= row
        // <= w, which makes both w + row and w - row at least zero.
        const Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        const Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes_[2 * i] = w + row;
        planes_[2 * i + 1] = w - row;
    }
    // Dividing by the normal's length turns the plane test into a distance in world units, which
    // can be compared with a radius. The lower limit avoids a division by zero.
    for (Vec4& p : planes_) p /= std::max(glm::length(Vec3(p)), 1e-8f);
    // Pixels covered by one unit at depth 1: a projection factor of 1 and a view 720 pixels high
    // give 360.
    pixelsPerUnit_ = proj[1][1] * view.y * 0.5f;

    auto depthOf = [&](const Mat4& model) { return -(viewM * Vec4(Vec3(model[3]), 1.0f)).z; };
    rt.forEachActive([&](Object& o) {
        if (o.removing() || !cam.drawsLayer(o.layer)) return;
        CameraPass& pass = ui && ui_.count(&o) ? *ui : worldPass;
        bool haveMatrix = false;
        Mat4 world(1.0f);
        for (auto& c : o.components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->removing()) continue;
            auto mr = dynamic_cast<MeshRenderer*>(comp);
            auto sr = mr ? nullptr : dynamic_cast<SpriteRenderer*>(comp);
            auto tm = (mr || sr) ? nullptr : dynamic_cast<TextMesh*>(comp);
            if (!mr && !sr && !tm) continue;
            // The world matrix is worked out at the first renderer found and shared by the
            // object's others, so objects that draw nothing cost no matrix work.
            if (!haveMatrix) {
                world = o.transform().localToWorld();
                if (extras_ && !extras_->empty())
                    for (const Object* a = &o; a; a = a->parent()) {
                        auto e = extras_->find(a);
                        if (e == extras_->end()) continue;
                        const Mat4 at = a == &o ? world : a->transform().localToWorld();
                        // Applies the extra transform in the space of the object it belongs to,
                        // from the object itself outwards to its ancestors. A half turn about y on
                        // a parent at x = 5 carries a child from x = 6 to x = 4, round the parent
                        // and not round the world's origin.
                        world = at * e->second * glm::inverse(at) * world;
                    }
                haveMatrix = true;
            }
            if (mr) {
                // Built-in shapes come first, so a model file with the name of one is never looked
                // up here.
                if (auto shape = shapeNamed(mr->mesh)) {
                    addMesh(pass, world, mr->color, *shape, mr->floor);
                    continue;
                }
                std::string err;
                const auto* parts = models_.find(mr->mesh, err);
                if (!parts) {
                    if (!err.empty()) logOnce(rt, o.name + ": " + err); // said once per name
                    continue;
                }
                for (const ModelPart& p : *parts) {
                    // A part's own colour keeps the renderer's fade: alphas of 0.5 and 0.5 give
                    // 0.25.
                    const Color col = p.ownColor ? Color(Vec3(p.color), p.color.a * mr->color.a) : mr->color;
                    if (auto shape = shapeNamed(p.mesh)) addMesh(pass, world * p.local, col, *shape, mr->floor);
                }
            } else if (sr) {
                if (sr->color.a <= 0.0f) continue;
                SpriteDraw s;
                s.model = world;
                s.size = sr->size;
                s.color = sr->color;
                s.shape = spriteShape(sr->sprite);
                if (s.shape == SpriteShape::Image) {
                    s.image = images_.find(sr->sprite);
                    if (!s.image) {
                        logOnce(rt, o.name + ": no sprite image \"" + sr->sprite + "\" in " + images_.folder());
                        continue;
                    }
                }
                pass.blended.add(s, depthOf(world));
            } else if (tm) {
                if (tm->text.empty() || !text_.font() || tm->color.a <= 0.0f) continue;
                const Mat4 model = world * glm::translate(Mat4(1.0f), Vec3(0, 0, tm->offsetZ));
                const TextDraw t = text_.add(texts_, tm->text, tm->size, tm->anchor, model, tm->color, tm->outline);
                if (t.count > 0) pass.blended.add(t, depthOf(model));
            }
        }
    });
}

void RenderListBuilder::addShadows(Runtime& rt, const Camera& cam, CameraPass& pass) {
    // A soft dark blob on the floor under every shown thing with a collider near it: cheap,
    // and enough to see where things stand.
    const Mat4 flat = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    // Half size of the upright box around a turned one: each axis adds its share to x, y and z. A
    // box with halves of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    auto extentOf = [](const WorldBox& box) {
        Vec3 ext(0.0f);
        for (int i = 0; i < 3; ++i) ext += glm::abs(box.axes[i]) * box.half[i];
        return ext;
    };
    // Blobs lie on floors only (colliders of objects whose mesh is marked a floor), never in
    // the air beyond them.
    struct Surface {
        Vec3 min, max;
    };
    std::vector<Surface> floors;
    for (Collider* c : rt.liveColliders())
        if (isFloor(*c->object())) {
            const WorldBox box = c->worldBox();
            const Vec3 ext = extentOf(box);
            floors.push_back({box.center - ext, box.center + ext});
        }
    if (floors.empty()) return;
    for (Collider* c : rt.liveColliders()) {
        Object& o = *c->object();
        // Floors cast no blob, nor do interface objects, layers this camera does not draw, or
        // colliders with no visible mesh near them in the hierarchy.
        if (isFloor(o) || !cam.drawsLayer(o.layer) || ui_.count(&o) || !showsMesh(o, 3)) continue;
        const WorldBox box = c->worldBox();
        const Vec3 ext = extentOf(box);
        const float bottom = box.center.y - ext.y;
        const Surface* under = nullptr;
        // Picks the highest floor whose bounds hold the box's centre in x and z. Its top may lie
        // up to 0.3 above the box's bottom, so things sunk slightly into the floor still match.
        for (const Surface& g : floors)
            if (box.center.x >= g.min.x && box.center.x <= g.max.x && box.center.z >= g.min.z &&
                box.center.z <= g.max.z && g.max.y <= bottom + 0.3f && (!under || g.max.y > under->max.y))
                under = &g;
        if (!under) continue;
        const float height = bottom - under->max.y;
        if (height > 3.0f || box.center.y < under->max.y) continue;
        // Strength falls evenly with height: at 1.5 the fade is 0.5 and the alpha 0.17. A slightly
        // sunk thing has a negative height, which the clamp turns into full strength.
        const float fade = 1.0f - std::clamp(height / 3.0f, 0.0f, 1.0f);
        SpriteDraw s;
        // The extents are half sizes, so 2.6 makes the blob 1.3 times as wide as the box; the
        // minimum of 0.1 keeps thin things from losing theirs.
        s.size = Vec2(std::max(ext.x, 0.1f) * 2.6f, std::max(ext.z, 0.1f) * 2.6f);
        // The quarter turn lays the picture's xy plane flat, and the small lift keeps it from
        // fighting with the floor's surface for depth.
        s.model = glm::translate(Mat4(1.0f), Vec3(box.center.x, under->max.y + 0.015f, box.center.z)) * flat;
        s.color = Color(0.05f, 0.08f, 0.1f, 0.34f * fade);
        s.shape = SpriteShape::Blob;
        pass.shadows.push_back(s);
    }
}

// Must run before collect and addShadows, which both consult the set. Children are added whether
// active or not; the walk over active objects filters them later.
void RenderListBuilder::findUi(Runtime& rt) {
    ui_.clear();
    // Only enabled markers count; what lies below them is the interface, drawn apart.
    for (UiRoot* root : rt.componentsOf<UiRoot>()) {
        if (!root->enabled() || !root->object()->activeInHierarchy()) continue;
        std::vector<const Object*> stack{root->object()};
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            ui_.insert(o);
            for (auto& c : o->children()) stack.push_back(c.get());
        }
    }
}

void RenderListBuilder::build(Runtime& rt, const Vec2& view, RenderList& out) {
    out.clear();
    out.view = view;
    std::vector<Camera*> cams;
    for (Camera* c : rt.componentsOf<Camera>())
        if (c->enabled() && !c->removing() && !c->object()->removing()) cams.push_back(c);
    // The stable sort keeps cameras of equal depth in the order they were found, so their layering
    // does not flicker between frames.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const float aspect = view.x / std::max(view.y, 1.0f);
    texts_.clear();
    findUi(rt);
    // Every camera's world first, then every camera's interface over all of them: a later
    // pass starts from a cleared depth, so nothing of a world can cover the interface.
    const bool withUi = !ui_.empty();
    // All passes are made before any reference is taken, because adding one may move the vector's
    // contents. Two cameras with an interface give four passes: worlds in 0 and 1, interfaces in 2
    // and 3.
    for (size_t i = 0; i < cams.size() * (withUi ? 2 : 1); ++i) out.addPass();
    for (size_t ci = 0; ci < cams.size(); ++ci) {
        const Camera* cam = cams[ci];
        CameraPass& pass = out.passes[ci];
        CameraPass* ui = withUi ? &out.passes[cams.size() + ci] : nullptr;
        const Mat4 viewM = cam->viewMatrix();
        const Mat4 proj = cam->projectionMatrix(aspect);
        for (CameraPass* p : {&pass, ui}) {
            if (!p) continue;
            p->viewProj = proj * viewM;
            p->eye = cam->object()->transform().position();
            p->clearColor = cam->clearColor;
            p->far = cam->far;
        }
        collect(rt, *cam, viewM, proj, view, pass, ui);
        addShadows(rt, *cam, pass);
    }
    for (size_t pi = 0; pi < out.passCount; ++pi) {
        CameraPass& pass = out.passes[pi];
        // One instanced call per shape and detail: coins, bullets and mines of a busy level share calls.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.mesh < b.mesh; });
        // See-through things after the solid ones, farthest first.
        std::stable_sort(pass.blended.order.begin(), pass.blended.order.end(),
                         [](const LayerItem& a, const LayerItem& b) { return a.depth > b.depth; });
        // Texts in drawing order, so that neighbours in the order are neighbours in the buffer.
        for (const LayerItem& item : pass.blended.order) {
            if (item.kind != LayerItem::Text) continue;
            TextDraw& t = pass.blended.texts[item.index];
            // The source position must be read before first is overwritten with the place in the
            // frame's buffer. A text at scratch vertex 6 starts at float 78; if it is the first
            // one drawn, its new first is 0.
            const auto from = texts_.begin() + static_cast<std::ptrdiff_t>(t.first) * kTextVertexFloats;
            t.first = static_cast<uint32_t>(out.textVertices.size() / kTextVertexFloats);
            out.textVertices.insert(out.textVertices.end(), from,
                                    from + static_cast<std::ptrdiff_t>(t.count) * kTextVertexFloats);
        }
    }
}

} // namespace orc
