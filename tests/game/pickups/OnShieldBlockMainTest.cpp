// The permanent shield keeps the pieces its stored level pays for, then circles the hero.
#include "game/pickups/OnShieldBlockMain.h"

#include <set>

#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Names of the shield's children that are still staying. Removed children can remain in the list
// for a while, so those marked as removing are skipped. A missing shield gives the same empty set
// as one without pieces, which is why the caller checks for the shield separately.
std::set<std::string> piecesLeft(Level& l) {
    std::set<std::string> out;
    Object* shield = l.find("MainShield");
    if (!shield) return out;
    for (auto& c : shield->children())
        if (!c->removing()) out.insert(c->name);
    return out;
}

TEST(OnShieldBlockMain, KeepsThePiecesOfTheStoredLevel) {
    using Names = std::set<std::string>;
    struct Case {
        int32_t level;
        Names kept; ///< Empty: no shield at all.
    };
    // Each level adds one numbered piece, and the glow comes with any shield. Level 9 keeps the
    // same pieces as level 4, the highest with a piece of its own.
    const Case cases[] = {
        {0, {}},
        {1, {"spr1", "glow"}},
        {2, {"spr1", "spr2", "glow"}},
        {3, {"spr1", "spr2", "spr3", "glow"}},
        {4, {"spr1", "spr2", "spr3", "spr4", "glow"}},
        {9, {"spr1", "spr2", "spr3", "spr4", "glow"}},
    };
    for (const Case& c : cases) {
        auto prefs = makeMemoryPrefStore();
        // Stored before the level is built, so the shield finds its level when the scene starts.
        prefs->setInt("shield", c.level);
        Level l({{"5", "level_shield"}}, "5", prefs.get());
        l.frames(2);
        EXPECT_EQ(l.find("MainShield") != nullptr, !c.kept.empty()) << c.level;
        EXPECT_EQ(piecesLeft(l), c.kept) << c.level;
    }
}

TEST(OnShieldBlockMain, LeavesItsParentAndCirclesTheHero) {
    auto prefs = makeMemoryPrefStore();
    prefs->setInt("shield", 4);
    Level l({{"5", "level_shield"}}, "5", prefs.get());
    l.frames(1);
    Object* shield = l.find("MainShield");
    EXPECT_EQ(shield->parent(), nullptr);
    EXPECT_LT(glm::length(shield->transform().position() - Vec3(2, 0, 3)), 1e-4f) << "on the hero";
    // A jump to a new place shows that the shield follows the hero and did not just start there.
    l.find("Hero")->transform().setPosition({-3, 0, 1});
    const float before = shield->transform().eulerAngles().y;
    // Six frames of 0.01 s are 0.06 s, and 500 degrees a second over that time gives 30 degrees.
    l.frames(6, 0.01);
    EXPECT_LT(glm::length(shield->transform().position() - Vec3(-3, 0, 1)), 1e-4f);
    // Adding 360 before the remainder keeps the difference positive across the wrap: from 350 to
    // 20 gives 20 - 350 + 360 = 30.
    EXPECT_NEAR(std::fmod(shield->transform().eulerAngles().y - before + 360.0f, 360.0f), 30.0f, 0.01f)
        << "500 degrees a second about its own up axis";
}

} // namespace
} // namespace orc
