// The bought shield as the game ships it: its pieces are where they are drawn, at the height
// shots fly, so that a full shield stops a shot from any side.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

/// The fixture with the shipped shield and shot prefabs beside it.
struct ShieldRange {
    test::DataDir data{{{"5", "level_shield_shots"}}};
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;

    ShieldRange() {
        std::filesystem::create_directories(data.path() / "prefabs");
        for (const char* p : {"HeroShield", "StandartBullet"})
            std::filesystem::copy_file(std::filesystem::path(ORCADE_DATA_DIR) / "prefabs" / (std::string(p) + ".json"),
                                       data.path() / "prefabs" / (std::string(p) + ".json"));
        prefs->setInt("shield", 4);
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs.get();
        rt = std::make_unique<Runtime>(cfg);
        auto err = rt->loadSceneNow("5");
        EXPECT_FALSE(err) << *err;
    }
    ~ShieldRange() { rt.reset(); }
    /// The shot template, which waits under an inactive object where lookups by name miss it.
    Object* shotTemplate() const {
        for (Object* o : rt->allObjects())
            if (o->name == "StandartBullet") return o;
        return nullptr;
    }
};

TEST(HeroShield, AFullShieldStopsAShotAimedAtTheHeroFromAnySide) {
    for (int degrees = 0; degrees < 360; degrees += 10) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        ShieldRange r;
        r.rt->frame(1.0 / 60.0); // the shield keeps its pieces and joins the hero
        const float a = glm::radians(static_cast<float>(degrees));
        // From 6 units away, at the height a tower's shot leaves its barrel, heading for the hero.
        const Vec3 from(6.0f * std::sin(a), 0.9f, 6.0f * std::cos(a));
        const Quat facing = glm::angleAxis(a + glm::pi<float>(), Vec3(0, 1, 0));
        Object* shot = r.rt->instantiate(r.shotTemplate(), from, facing);
        ASSERT_NE(shot, nullptr);
        bool stopped = false;
        float nearest = 1e9f;
        for (int i = 0; i < 150 && !stopped; ++i) {
            r.rt->frame(1.0 / 60.0);
            const Vec3 p = shot->transform().position();
            stopped = p.y < -100.0f;
            if (!stopped) nearest = std::min(nearest, glm::length(Vec3(p.x, 0, p.z)));
        }
        EXPECT_TRUE(stopped) << "the shot came within " << nearest << " of the hero";
        EXPECT_GT(nearest, 0.6f) << "stopped at the ring, before it reached the hero";
    }
}

} // namespace
} // namespace orc
