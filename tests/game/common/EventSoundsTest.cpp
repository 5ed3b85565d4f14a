// Every event of play answers with its own sound: pickups, the hero's death and defeat, a win,
// each kind of tower's shot and its rise, a shell landing, a mine going off, the laser's beam, the
// monster, a shield piece stopping a shot, a bonus running out, the gift's coins, the music of
// menus and levels; and a hit and a death are felt in the hand while the sound is on.
#include <gtest/gtest.h>

#include "game/common/GameSounds.h"
#include "game/hazards/MonsterForYou.h"
#include "game/hazards/OnLaser.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSlowBullet.h"
#include "game/hazards/OnSplash.h"
#include "game/hazards/StandartBullet.h"
#include "game/level/GameMenu.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

/// A fixture scene played with a sound card that remembers what it was asked to play.
struct Heard {
    test::DataDir data;
    test::RecordingAudio audio;
    HeadlessPlatform platform;
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;

    explicit Heard(const std::string& fixture) : Heard({{"5", fixture}}, "5") {}
    /// Scenes as (scene name, fixture name); `first` is loaded.
    Heard(const std::vector<test::SceneFile>& scenes, const std::string& first) : data(scenes) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs.get();
        cfg.audio = &audio;
        cfg.platform = &platform;
        rt = std::make_unique<Runtime>(cfg);
        auto err = rt->loadSceneNow(first);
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
    /// Puts `name` on the hero.
    void touch(const std::string& name) {
        Object* o = byName(name);
        ASSERT_NE(o, nullptr) << name;
        o->transform().setPosition(rt->find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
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
        {"exit", {sounds::Defeat}}, // leaving is no hit, but the run is lost: its panel comes at once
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

TEST(EventSounds, EachKindOfTowerFiresWithItsOwnSound) {
    // The kind is read off the shot the tower copies; the monster's den is heard through the
    // monster it lets out.
    Heard h("hz_tower");
    Object* holder = h.rt->createObject("holder");
    holder->setActive(false); // templates take no steps
    struct Case {
        const char* component;
        const char* sound;
    };
    const Case cases[] = {{"", sounds::Shot},
                          {"OnSplash", sounds::ShotSplash},
                          {"OnSlowBullet", sounds::ShotSlow},
                          {"OnMineBullet", sounds::ShotMine},
                          {"OnLaser", sounds::ShotLaser},
                          {"MonsterForYou", nullptr}};
    for (const Case& c : cases) {
        Object* shot = h.rt->createObject("shot", holder);
        if (*c.component) {
            ASSERT_NE(shot->addComponent(c.component), nullptr) << c.component;
        }
        const char* heard = StandartBullet::shotSound(*shot);
        if (c.sound)
            EXPECT_STREQ(heard, c.sound) << c.component;
        else
            EXPECT_EQ(heard, nullptr) << c.component;
    }
}

TEST(EventSounds, ATowerIsHeardRisingOnceAWake) {
    Heard h("hz_tower");
    h.frames(1);
    Object* tower = h.byName("Tower");
    h.rt->send(tower, "Activate");
    EXPECT_EQ(h.audio.count(sounds::Rise), 1);
    h.frames(120);                 // up and firing
    h.rt->send(tower, "Activate"); // snaps back to the ground at once: no new rise
    EXPECT_EQ(h.audio.count(sounds::Rise), 1);
}

TEST(EventSounds, TheLaserHumsOnlyWhileItsBeamBurnsAndThePlayGoesOn) {
    Heard h("hz_laser");
    Object* laser = h.rt->instantiate(h.byName("Laser"), {0, 0.9f, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(laser, nullptr);
    h.frames(170); // aiming
    EXPECT_EQ(h.audio.count(sounds::Laser), 0);
    h.frames(20); // the beam is on
    EXPECT_EQ(h.audio.looping(sounds::Laser), 1);
    h.rt->setTimeScale(0.0f);
    h.frames(2);
    EXPECT_EQ(h.audio.looping(sounds::Laser), 0) << "quiet in a pause";
    h.rt->setTimeScale(1.0f);
    h.frames(2);
    EXPECT_EQ(h.audio.looping(sounds::Laser), 1) << "back with play";
    h.frames(200); // the cycle is over and the laser gone
    EXPECT_EQ(h.byName("Laser(Clone)"), nullptr);
    EXPECT_EQ(h.audio.looping(sounds::Laser), 0);

    // A laser that goes with its level stops humming too.
    Heard g("hz_laser");
    g.rt->instantiate(g.byName("Laser"), {0, 0.9f, 0}, Quat(1, 0, 0, 0));
    g.frames(200);
    ASSERT_EQ(g.audio.looping(sounds::Laser), 1);
    g.rt.reset();
    EXPECT_EQ(g.audio.looping(sounds::Laser), 0);
}

TEST(EventSounds, TheMonsterRoarsAsItComesAndSnortsAtEachNewBearing) {
    Heard h("hz_motion");
    h.frames(2);
    EXPECT_EQ(h.audio.count(sounds::Monster), 1);
    EXPECT_EQ(h.audio.count(sounds::Chase), 0) << "the first bearing comes with the roar";
    h.frames(250); // two more bearings, 2 s apart
    EXPECT_EQ(h.audio.count(sounds::Monster), 1);
    EXPECT_EQ(h.audio.count(sounds::Chase), 2);
}

TEST(EventSounds, AShieldPieceClangsAndIsFeltOnceForWhatItStops) {
    Heard h("level_shield");
    h.prefs->setInt("shield", 4); // every piece; read at the first frame
    h.frames(2);
    Object* piece = h.byName("spr1");
    ASSERT_NE(piece, nullptr);
    const Vec3 at = piece->transform().position();
    auto shots = h.rt->findAll("StandartBullet(Clone)");
    ASSERT_EQ(shots.size(), 2u);
    shots[0]->transform().setPosition(at);
    h.frames(1);
    shots[1]->transform().setPosition(piece->transform().position()); // within the same tenth
    h.frames(2);
    EXPECT_EQ(h.audio.count(sounds::Block), 1);
    EXPECT_EQ(h.platform.vibrations, std::vector<int>{buzzes::Hit});
    // A mine stays where it is and uses up each piece that sweeps through it, one clang a piece.
    Object* other = h.byName("spr2");
    ASSERT_NE(other, nullptr);
    h.byName("Mine")->transform().setPosition(other->transform().position());
    h.frames(12);
    int used = 0;
    for (const char* p : {"spr1", "spr2", "spr3", "spr4"}) {
        Object* piece = h.byName(p);
        used += !piece || h.rt->removalAsked(piece) ? 1 : 0; // gone, or going within its tenth
    }
    EXPECT_GE(used, 2);
    EXPECT_EQ(h.audio.count(sounds::Block), used);
    EXPECT_EQ(h.platform.vibrations.size(), static_cast<size_t>(used));
}

TEST(EventSounds, ADeathIsFeltAndTheDefeatHeardWhenItsPanelComes) {
    for (const float volume : {1.0f, 0.0f}) {
        Heard h("level_campaign");
        h.rt->setVolume(volume);
        h.frames(2);
        h.touch("StandartBullet(Clone)");
        h.frames(3);
        if (volume > 0.0f)
            EXPECT_EQ(h.platform.vibrations, std::vector<int>{buzzes::Death});
        else
            EXPECT_TRUE(h.platform.vibrations.empty()) << "still in the hand with the sound off";
        h.frames(100); // 1.7 s after the hit
        EXPECT_EQ(h.audio.count(sounds::Defeat), 0);
        h.frames(30);
        EXPECT_EQ(h.audio.count(sounds::Defeat), 1);
        h.frames(60); // the panel stays, the sound does not come again
        EXPECT_EQ(h.audio.count(sounds::Defeat), 1);
    }
}

TEST(EventSounds, EveryTimedBonusIsHeardRunningOut) {
    for (const char* bonus : {"BONUS_Run(Clone)", "BONUS_God(Clone)", "BONUS_time(Clone)"}) {
        Heard h("level_campaign");
        h.frames(2);
        h.touch(bonus);
        h.frames(3);
        EXPECT_EQ(h.audio.count(sounds::BonusEnd), 0) << bonus;
        h.frames(600); // 5 s of game time, longer for slow motion
        EXPECT_EQ(h.audio.count(sounds::BonusEnd), 1) << bonus;
    }
}

TEST(EventSounds, TheGiftAndTheVideoRainCoins) {
    test::MenuWorld w({{"NewMenu", "menu_daily"}});
    w.begin();
    w.frames(1);
    w.tap("DailyBonus_button");
    EXPECT_EQ(w.audio.count(sounds::GiftCoins), 1);
    w.tap("Rewarded");
    EXPECT_EQ(w.audio.count(sounds::GiftCoins), 2);
}

TEST(EventSounds, MenusAndLevelsEachHaveTheirTune) {
    Heard h({{"start", "music_start"}, {"5", "level_campaign"}, {"NewMenu", "menu_main"}}, "start");
    h.frames(2);
    EXPECT_EQ(h.audio.looping(sounds::Music), 1);
    h.rt->loadScene("5");
    h.frames(2);
    EXPECT_EQ(h.audio.looping(sounds::Music), 0);
    EXPECT_EQ(h.audio.looping(sounds::LevelMusic), 1);
    h.rt->loadScene("5"); // a restart: the tune plays on
    h.frames(2);
    EXPECT_EQ(h.audio.count(sounds::LevelMusic), 1);
    EXPECT_EQ(h.audio.looping(sounds::LevelMusic), 1);
    h.rt->loadScene("NewMenu");
    h.frames(2);
    EXPECT_EQ(h.audio.looping(sounds::LevelMusic), 0);
    EXPECT_EQ(h.audio.looping(sounds::Music), 1);
}

} // namespace
} // namespace orc
