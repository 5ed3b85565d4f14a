// A shield piece uses itself up on the first bullet and goes a tenth of a second later.
#include "game/pickups/ShieldBlockOn.h"

#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

struct ShieldLevel : Level {
    std::unique_ptr<PrefStore> store;
    explicit ShieldLevel(std::unique_ptr<PrefStore> s)
        : Level({{"5", "level_shield"}}, "5", s.get()), store(std::move(s)) {
        frames(1);
    }
    static std::unique_ptr<PrefStore> withLevel(int32_t level) {
        auto s = makeMemoryPrefStore();
        s->setInt("shield", level);
        return s;
    }
    /// Puts `o` on the piece `name` where it will be at the next physics step (the shield
    /// moves only in frame steps, after the physics).
    void onPiece(Object* o, const std::string& name) { o->transform().setPosition(find(name)->transform().position()); }
};

TEST(ShieldBlockOn, TwoBulletsAFewHundredthsApartAreBothStoppedAndThePieceGoesAfterATenth) {
    ShieldLevel l(ShieldLevel::withLevel(1));
    auto bullets = l.rt->findAll("StandartBullet(Clone)");
    ASSERT_EQ(bullets.size(), 2u);
    l.onPiece(bullets[0], "spr1");
    l.frames(1, 0.02);
    const float hit = l.rt->time();
    EXPECT_FLOAT_EQ(bullets[0]->transform().position().y, -900.0f);
    l.frames(2, 0.02);
    l.onPiece(bullets[1], "spr1");
    l.frames(1, 0.02);
    EXPECT_FLOAT_EQ(bullets[1]->transform().position().y, -900.0f) << "the piece still absorbs";
    while (l.rt->time() - hit < 0.1f - 1e-4f) {
        ASSERT_NE(l.find("spr1"), nullptr);
        l.frames(1, 0.02);
    }
    EXPECT_EQ(l.find("spr1"), nullptr) << "removed 0.1 s after the first touch, not after the second";
    EXPECT_NE(l.find("MainShield"), nullptr) << "the emptied shield stays";
}

TEST(ShieldBlockOn, AMineUsesUpAPieceAndStaysWhereItIs) {
    ShieldLevel l(ShieldLevel::withLevel(1));
    Object* mine = l.find("Mine");
    l.onPiece(mine, "spr1");
    const Vec3 at = mine->transform().position();
    l.frames(1, 0.02);
    l.run(0.2, 0.02);
    EXPECT_EQ(l.find("spr1"), nullptr);
    EXPECT_EQ(mine->transform().position(), at);
    EXPECT_NE(l.find("Mine"), nullptr);
}

TEST(ShieldBlockOn, WhatIsNotABulletPassesThrough) {
    ShieldLevel l(ShieldLevel::withLevel(1));
    Object* bullet = l.rt->findAll("StandartBullet(Clone)")[0];
    bullet->tag = "bonus";
    l.onPiece(bullet, "spr1");
    l.run(0.3, 0.02);
    EXPECT_NE(l.find("spr1"), nullptr);
    EXPECT_GT(bullet->transform().position().y, -1.0f);
}

} // namespace
} // namespace orc
