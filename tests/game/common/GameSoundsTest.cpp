// The game's sounds made in code: each one there, audible, short, and the loops clean and the tunes long.
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/common/GameSounds.h"

namespace orc {
namespace {

/// The looped sounds and the shortest each may be: the two tunes play for minutes on end.
struct Loop {
    const char* name;
    double atLeast;
};
const Loop kLoops[] = {{sounds::Music, 30.0}, {sounds::LevelMusic, 30.0}, {sounds::Laser, 0.5}};

const Loop* loopNamed(const std::string& name) {
    for (const Loop& l : kLoops)
        if (name == l.name) return &l;
    return nullptr;
}

TEST(GameSounds, EveryGameSoundIsAudibleAndShortAndTheTunesLong) {
    for (const std::string& name : synthClipNames()) {
        const auto pcm = synthesizeClip(name);
        ASSERT_FALSE(pcm.empty()) << name;
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet to hear";
        const double seconds = static_cast<double>(pcm.size()) / kSynthRate;
        if (const Loop* loop = loopNamed(name)) {
            EXPECT_GE(seconds, loop->atLeast) << name;
            EXPECT_LT(seconds, 60.0) << name;
        } else {
            EXPECT_LT(seconds, 1.5) << name;
            // A sound that stops mid-swing clicks.
            EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 600) << name;
        }
    }
    EXPECT_TRUE(synthesizeClip("trumpet").empty());
}

TEST(GameSounds, EveryLoopJoinsWithoutAJump) {
    for (const Loop& l : kLoops) {
        const auto pcm = synthesizeClip(l.name);
        ASSERT_GT(pcm.size(), 2u) << l.name;
        EXPECT_LT(std::abs(static_cast<int>(pcm.back()) - static_cast<int>(pcm.front())), 4000) << l.name;
    }
}

TEST(GameSounds, EveryEventHasASoundOfItsOwn) {
    // Two events sharing one recipe would sound alike; a name missing from the book is silence.
    const std::vector<std::string> events = {
        sounds::Click,  sounds::Coin,      sounds::Key,        sounds::Bonus,    sounds::Shot,     sounds::Land,
        sounds::Boom,   sounds::Hit,       sounds::Win,        sounds::Buy,      sounds::Music,    sounds::LevelMusic,
        sounds::Defeat, sounds::Laser,     sounds::Monster,    sounds::Chase,    sounds::Block,    sounds::BonusEnd,
        sounds::Rise,   sounds::GiftCoins, sounds::ShotSplash, sounds::ShotSlow, sounds::ShotMine, sounds::ShotLaser};
    const auto& book = synthClipNames();
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_NE(std::find(book.begin(), book.end(), events[i]), book.end()) << events[i];
        for (size_t j = i + 1; j < events.size(); ++j)
            EXPECT_NE(synthesizeClip(events[i]), synthesizeClip(events[j])) << events[i] << " = " << events[j];
    }
}

} // namespace
} // namespace orc
