// The interface over the world: what lies below a UiRoot is drawn after every camera's world
// and answers a tap before anything of the world in front of it.
#include "engine/render/UiRoot.h"

#include <gtest/gtest.h>

#include "engine/input/Picking.h"
#include "engine/render/RenderListBuilder.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

const Vec2 kUiView{540.0f, 960.0f};

struct UiScene {
    World w;
    TextKit text{w.data.str(), ""};
    RenderListBuilder builder{w.data.str(), text};
    RenderList list;
    UiScene() {
        w.rt->setScreen(kUiView);
        w.loadFixture("ui_over_world");
        w.frames(1);
    }
    void build() { builder.build(*w.rt, kUiView, list); }
    /// The name of what a tap at the screen point of `name`'s centre reaches; empty for nothing.
    std::string tapReaches(const std::string& name) {
        const auto pixel = mainCamera(*w.rt)->worldToScreen(w.find(name)->transform().position(), kUiView);
        EXPECT_TRUE(pixel.has_value());
        const auto hit = pickAt(*w.rt, *pixel, 100.0f);
        return hit ? hit->collider->object()->name.str() : std::string();
    }
    void markUi(bool on) { w.find("Main Camera")->get<UiRoot>()->setEnabled(on); }
};

TEST(UiRoot, TheInterfaceIsDrawnInAPassAfterTheWorld) {
    UiScene s;
    s.build();
    ASSERT_EQ(s.list.passCount, 2u) << "the camera's world, then its interface";
    const CameraPass& world = s.list.passes[0];
    const CameraPass& ui = s.list.passes[1];
    EXPECT_EQ(world.opaque.size(), 1u) << "the wall";
    EXPECT_EQ(world.blended.meshes.size(), 1u) << "the see-through crate";
    EXPECT_TRUE(world.blended.sprites.empty() && world.blended.texts.empty());
    EXPECT_EQ(ui.blended.sprites.size(), 2u) << "button and panel";
    ASSERT_EQ(ui.blended.texts.size(), 1u);
    EXPECT_TRUE(ui.opaque.empty() && ui.blended.meshes.empty());
    EXPECT_EQ(ui.viewProj, world.viewProj) << "seen by the same camera";
    ASSERT_EQ(ui.blended.order.size(), 3u);
    EXPECT_EQ(ui.blended.order.back().kind, LayerItem::Text) << "the label, nearest, over its button";

    // Switched off, the marker leaves one pass with everything in it, by depth.
    s.markUi(false);
    s.build();
    ASSERT_EQ(s.list.passCount, 1u);
    EXPECT_EQ(s.list.passes[0].blended.sprites.size(), 2u);
}

TEST(UiRoot, ATapReachesTheInterfaceBehindTheWorld) {
    UiScene s;
    EXPECT_EQ(s.tapReaches("b_go"), "b_go") << "through the wall in front of it";
    EXPECT_EQ(s.tapReaches("panel"), "panel") << "a part of the interface that is no button still takes its tap";
    EXPECT_EQ(s.tapReaches("crate"), "crate") << "where no interface is, the world answers";
    s.markUi(false);
    EXPECT_EQ(s.tapReaches("b_go"), "wall") << "the nearest hit, as before";
}

} // namespace
} // namespace orc::test
