// Every event of play answers with its own sound: pickups, the hero's death, a win, a tower's
// shot, a shell landing and a mine going off.
#include <gtest/gtest.h>

#include "game/common/GameSounds.h"
#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

/// A fixture scene played with a sound card that remembers what it was asked to play.
struct Heard {
    test::DataDir data;
    test::RecordingAudio audio;
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;

    explicit Heard(const std::string& fixture) : data({{"5", fixture}}) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs.get();
        cfg.audio = &audio;
        rt = std::make_unique<Runtime>(cfg);
        auto err = rt->loadSceneNow("5");
        EXPECT_FALSE(err) << *err;
    }
    ~Heard() { rt.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0 / 60.0);
    }
    Object* byName(const std::string& name) const {
        for (Object* o : rt->allObjects())
            if (o->name == name) return o;
        return nullptr;
    }
    /// The clips played, in order, without the menu clicks.
    std::vector<std::string> clips() const {
        std::vector<std::string> out;
        for (auto& p : audio.played)
            if (p.clip != sounds::Click) out.push_back(p.clip);
        return out;
    }
};

TEST(EventSounds, WhatTheHeroTouchesSoundsAsWhatItIs) {
    struct Case {
        const char* touched;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"coin", {sounds::Coin}},
        {"key", {sounds::Key}},
        {"BONUS_Run(Clone)", {sounds::Bonus}},
        {"BONUS_God(Clone)", {sounds::Bonus}},
        {"BONUS_time(Clone)", {sounds::Bonus}},
        {"BONUS_shield(Clone)", {sounds::Bonus}},
        {"StandartBullet(Clone)", {sounds::Hit}},
        {"exit", {}}, // leaving is no hit
    };
    for (const Case& c : cases) {
        Heard h("level_campaign");
        h.frames(2);
        Object* o = h.byName(c.touched);
        ASSERT_NE(o, nullptr) << c.touched;
        o->transform().setPosition(h.rt->find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
        h.frames(3);
        EXPECT_EQ(h.clips(), c.heard) << c.touched;
    }
}

TEST(EventSounds, AWinSoundsOnceWhenTheFinishPanelComes) {
    Heard h("level_campaign");
    h.frames(2);
    GameMenu* hub = GameMenu::of(*h.rt);
    ASSERT_NE(hub, nullptr);
    hub->keys = hub->KeysNeed;
    h.frames(60);
    EXPECT_TRUE(h.clips().empty()) << "not during the walk";
    h.frames(200);
    EXPECT_EQ(h.clips(), std::vector<std::string>{sounds::Win});
}

TEST(EventSounds, TowersShellsAndMinesAreHeard) {
    {
        Heard h("hz_tower");
        h.frames(1);
        h.rt->send(h.byName("Tower"), "Attack");
        EXPECT_EQ(h.clips(), std::vector<std::string>{sounds::Shot});
    }
    for (const char* shell : {"SplashBullet", "MineBullet"}) {
        Heard h("hz_lob");
        h.rt->instantiate(h.byName(shell), {0, 0.9f, 0}, Quat(1, 0, 0, 0));
        h.frames(1);
        EXPECT_TRUE(h.clips().empty()) << shell << ": silent in flight";
        h.frames(600);
        EXPECT_EQ(h.clips(), std::vector<std::string>{sounds::Land}) << shell;
    }
    {
        Heard h("hz_lob");
        h.frames(1);
        h.rt->send(h.byName("Mine"), "Boom");
        EXPECT_EQ(h.clips(), std::vector<std::string>{sounds::Boom});
    }
}

} // namespace
} // namespace orc
