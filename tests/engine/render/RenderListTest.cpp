// The render list built from a scene, no window: floors and blob shadows, the view volume,
// level of detail by size on the screen, drawing order of see-through things, texts on the
// shared glyph atlas (the advert cards' too), and the atlas file the build writes.
#include "engine/render/RenderListBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ads/HouseAdService.h"
#include "engine/render/AdCardLayer.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

const Vec2 kView{540.0f, 960.0f};

/// The fixture scene built into a list.
struct Drawn {
    World w;
    TextKit text{w.data.str(), ""};
    RenderListBuilder builder{w.data.str(), text};
    RenderList list;
    Drawn() {
        w.loadFixture("render_list");
        builder.build(*w.rt, kView, list);
    }
    const CameraPass& pass() const { return list.passes[0]; }
    /// The solid or see-through mesh whose centre is at `at`; null when none is.
    const MeshDraw* meshAt(const Vec3& at) const {
        for (const auto* v : {&pass().opaque, &pass().blended.meshes})
            for (const MeshDraw& m : *v)
                if (glm::length(Vec3(m.model[3]) - at) < 1e-3f) return &m;
        return nullptr;
    }
};

TEST(RenderList, FloorsAreTheMeshesMarkedSoAndOnlyTheyTakeShadows) {
    Drawn d;
    ASSERT_EQ(d.list.passCount, 1u);
    ASSERT_TRUE(d.meshAt({0, -1, 0}));
    EXPECT_TRUE(d.meshAt({0, -1, 0})->floor);
    ASSERT_TRUE(d.meshAt({0, -1, 30}));
    EXPECT_FALSE(d.meshAt({0, -1, 30})->floor) << "the tag \"ground\" alone makes no floor";
    // One blob: under "standing". Not under the one on the tagged slab, the one too high up,
    // the one beside the floor, nor under the floor itself.
    ASSERT_EQ(d.pass().shadows.size(), 1u);
    const Vec3 at(d.pass().shadows[0].model[3]);
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, -0.9f + 0.015f, 1e-4f) << "just above the floor's top";
    EXPECT_EQ(d.pass().shadows[0].shape, SpriteShape::Blob);
}

TEST(RenderList, RoundShapesGetTheDetailTheirSizeOnTheScreenNeeds) {
    Drawn d;
    EXPECT_FALSE(d.meshAt({0, 0, -20})) << "behind the camera";
    EXPECT_FALSE(d.meshAt({1, 0, 5})) << "on a layer the camera does not draw";
    const MeshDraw* near = d.meshAt({0, 0, -7});
    const MeshDraw* far = d.meshAt({0, 2, 40});
    const MeshDraw* twice = d.meshAt({0, 4, 90});
    ASSERT_TRUE(near && far && twice);
    EXPECT_EQ(meshShape(near->mesh), Shape::Sphere);
    EXPECT_EQ(meshDetail(near->mesh), 0) << "close up: every side";
    EXPECT_GT(meshDetail(far->mesh), 0) << "far away: fewer sides";
    EXPECT_EQ(meshDetail(twice->mesh), meshDetail(far->mesh)) << "the same size on the screen, the same detail";
    // Solid meshes come grouped by mesh, for one call a group.
    for (size_t i = 1; i < d.pass().opaque.size(); ++i) EXPECT_LE(d.pass().opaque[i - 1].mesh, d.pass().opaque[i].mesh);
}

TEST(RenderList, EachSizeOnTheScreenGetsTheCoarsestDetailThatLooksRound) {
    // Sides of a detail, counted on the cylinder's bottom edge (the seam's vertex is repeated).
    auto sidesOf = [](int detail) {
        int n = -1;
        for (const MeshVertex& v : buildShape(Shape::Cylinder, detail).vertices)
            if (v.normal.y == 0.0f && v.position.y < 0.0f) ++n;
        return n;
    };
    // How far a polygon of that many sides strays inside a circle `pixels` across.
    auto stray = [](float pixels, int sides) { return pixels * 0.5f * (1.0f - std::cos(3.14159265f / sides)); };
    for (float pixels = 1.0f; pixels < 2000.0f; pixels *= 1.1f) {
        const int detail = detailForDiameter(pixels);
        ASSERT_GE(detail, 0);
        ASSERT_LT(detail, kDetailLevels);
        if (detail > 0) {
            EXPECT_LE(stray(pixels, sidesOf(detail)), 0.5f) << pixels << " pixels across";
        }
        if (detail + 1 < kDetailLevels) {
            EXPECT_GT(stray(pixels, sidesOf(detail + 1)), 0.5f) << pixels << " pixels across: a coarser one would do";
        }
    }
    EXPECT_EQ(sidesOf(0), 24) << "the finest is the shapes' full detail";
    EXPECT_EQ(detailForDiameter(4000.0f), 0) << "huge things get the finest there is";
}

TEST(RenderList, SeeThroughThingsComeFarthestFirstAndTextsSitInDrawingOrder) {
    Drawn d;
    const DrawLayer& b = d.pass().blended;
    ASSERT_EQ(b.order.size(), 3u);
    EXPECT_EQ(b.order[0].kind, LayerItem::Sprite) << "the dot, 18 away";
    EXPECT_EQ(b.order[1].kind, LayerItem::Mesh) << "the glass, 15 away";
    EXPECT_EQ(b.order[2].kind, LayerItem::Text) << "the label, 12 away";
    const TextDraw& t = b.texts[b.order[2].index];
    EXPECT_EQ(t.count, 6u * 7u) << "six corners for each of the seven letters with ink";
    ASSERT_EQ(d.list.textVertices.size(), static_cast<size_t>(t.first + t.count) * kTextVertexFloats);
    // The corners are placed in the world round the label, in its colour.
    const float* v = &d.list.textVertices[static_cast<size_t>(t.first) * kTextVertexFloats];
    EXPECT_NEAR(v[2], 2.0f, 1e-4f);
    EXPECT_LT(std::abs(v[0]), 3.0f);
    EXPECT_NEAR(v[1], 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(v[8], 1.0f) << "alpha of the letters";
}

TEST(RenderList, TheAdvertCardsDrawFromTheSameGlyphAtlas) {
    Drawn d;
    ASSERT_TRUE(d.text.font()) << d.text.error();
    double now = 10.0;
    HouseAdService ads([&] { return now; }, true);
    ads.texts.title = "Hi there";
    auto banner = ads.newBanner("unit", AdSize::Standard, AdPosition::Top);
    ads.loadBanner(banner, {});
    now += 1.5;
    ads.update();
    ads.showBanner(banner);
    ASSERT_TRUE(ads.bannerVisible());
    const uint32_t glyphsDrawn = d.text.atlas()->version();
    addAdverts(ads.screen(), d.text, d.list);
    EXPECT_EQ(d.text.atlas()->version(), glyphsDrawn) << "the scene's text drew these letters already";
    ASSERT_GE(d.list.screen.order.size(), 3u);
    EXPECT_EQ(d.list.screen.order[0].kind, LayerItem::Sprite) << "the strip first";
    EXPECT_EQ(d.list.screen.order.back().kind, LayerItem::Text) << "its title on top";
    const SpriteDraw& strip = d.list.screen.sprites[0];
    EXPECT_NEAR(strip.size.x, kView.x, 1e-3f);
    EXPECT_NEAR(strip.size.y, kBannerHeight * kView.y, 1e-3f);
}

TEST(GlyphAtlasFile, ARoundTripKeepsTheGlyphsAndADamagedFileIsRefused) {
    TempData dir;
    std::string error;
    auto font = Font::load(gameFontPath(dir.str()), error);
    ASSERT_TRUE(font) << error;
    const std::string file = dir.str() + "/glyphs.atlas";
    GlyphAtlas made(*font);
    made.add(U"Orcade Привет 0123");
    ASSERT_TRUE(made.save(file, error)) << error;

    GlyphAtlas read(*font);
    ASSERT_TRUE(read.load(file));
    const uint32_t version = read.version();
    for (char32_t c : std::u32string(U"OrПт3 ")) {
        const AtlasGlyph& a = made.glyph(c);
        const AtlasGlyph& b = read.glyph(c);
        EXPECT_EQ(a.ink, b.ink);
        EXPECT_FLOAT_EQ(a.u0, b.u0);
        EXPECT_FLOAT_EQ(a.v1, b.v1);
        EXPECT_FLOAT_EQ(a.y1, b.y1);
    }
    EXPECT_EQ(read.version(), version) << "no glyph had to be drawn again";
    EXPECT_EQ(read.pixels(), made.pixels());
    // A new character goes after the ones read, not over them.
    const AtlasGlyph& fresh = read.glyph(U'Ж');
    EXPECT_TRUE(fresh.ink);
    EXPECT_EQ(made.glyph(U'Ж').u0, fresh.u0) << "packed at the same place as in the atlas that made the file";

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherFont = bytes, badMagic = bytes;
    otherFont[8] ^= 0x5a; // the font's fingerprint follows the eight-byte magic
    badMagic[0] = 'X';
    const Case damaged[] = {
        {"empty", ""},
        {"cut in the header", bytes.substr(0, 20)},
        {"cut in the pixels", bytes.substr(0, bytes.size() - 100)},
        {"made from another font", otherFont},
        {"not an atlas", badMagic},
    };
    for (const Case& k : damaged) {
        const std::string path = dir.str() + "/damaged.atlas";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << k.bytes;
        GlyphAtlas fresh(*font);
        fresh.glyph(U'A');
        const uint32_t before = fresh.version();
        EXPECT_FALSE(fresh.load(path)) << k.what;
        EXPECT_EQ(fresh.version(), before) << k.what << ": the atlas stays as it was";
        EXPECT_TRUE(fresh.glyph(U'A').ink) << k.what;
    }
    GlyphAtlas none(*font);
    EXPECT_FALSE(none.load(dir.str() + "/missing.atlas"));
}

} // namespace
} // namespace orc::test
