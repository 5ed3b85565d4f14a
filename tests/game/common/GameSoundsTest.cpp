// The game's sounds made in code: each one there, audible, short, and the music a clean loop.
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/common/GameSounds.h"

namespace orc {
namespace {

TEST(GameSounds, EveryGameSoundIsAudibleAndShort) {
    for (const std::string& name : synthClipNames()) {
        const auto pcm = synthesizeClip(name);
        ASSERT_FALSE(pcm.empty()) << name;
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet to hear";
        const double seconds = static_cast<double>(pcm.size()) / kSynthRate;
        EXPECT_LT(seconds, name == "music" ? 30.0 : 1.5) << name;
        if (name != "music") {
            // A sound that stops mid-swing clicks.
            EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 600) << name;
        }
    }
    EXPECT_TRUE(synthesizeClip("trumpet").empty());
}

TEST(GameSounds, TheMusicLoopJoinsWithoutAJump) {
    const auto pcm = synthesizeClip("music");
    ASSERT_GT(pcm.size(), 2u);
    EXPECT_LT(std::abs(static_cast<int>(pcm.back()) - static_cast<int>(pcm.front())), 4000);
}

TEST(GameSounds, EveryEventHasASoundOfItsOwn) {
    // Two events sharing one recipe would sound alike; a name missing from the book is silence.
    const std::vector<std::string> events = {sounds::Click, sounds::Coin, sounds::Key,  sounds::Bonus,
                                             sounds::Shot,  sounds::Land, sounds::Boom, sounds::Hit,
                                             sounds::Win,   sounds::Buy,  sounds::Music};
    const auto& book = synthClipNames();
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_NE(std::find(book.begin(), book.end(), events[i]), book.end()) << events[i];
        for (size_t j = i + 1; j < events.size(); ++j)
            EXPECT_NE(synthesizeClip(events[i]), synthesizeClip(events[j])) << events[i] << " = " << events[j];
    }
}

} // namespace
} // namespace orc
