// The sounds made in code: each one there, audible, short, and the music a clean loop.
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orc {
namespace {

TEST(SoundSynth, EveryGameSoundIsAudibleAndShort) {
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

TEST(SoundSynth, TheMusicLoopJoinsWithoutAJump) {
    const auto pcm = synthesizeClip("music");
    ASSERT_GT(pcm.size(), 2u);
    EXPECT_LT(std::abs(static_cast<int>(pcm.back()) - static_cast<int>(pcm.front())), 4000);
}

} // namespace
} // namespace orc
