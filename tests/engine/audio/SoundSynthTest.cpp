// The synthesiser's book: recipes added by name, made on demand, the first of a name kept.
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orc {
namespace {

// Compared sample for sample with what the book makes under "test-beep", so it must give the same
// samples on every call.
std::vector<int16_t> testBeep() {
    Mix m(0.1f);
    m.tone(0, 0.1f, note(0), note(0), 0.5f, 10.0f, 0);
    return m.done();
}

// Ten samples of 1, unlike testBeep in both length and content, so a replaced recipe would show up
// in the comparison.
std::vector<int16_t> otherBeep() { return std::vector<int16_t>(10, 1); }

ORC_SOUND(testBeep, "test-beep")

TEST(SoundSynth, MakesTheRecipesOfItsBookByName) {
    const auto& names = synthClipNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "test-beep"), names.end());
    EXPECT_EQ(synthesizeClip("test-beep"), testBeep());
    EXPECT_EQ(synthesizeClip("test-beep").size(), static_cast<size_t>(0.1f * kSynthRate));
    EXPECT_TRUE(synthesizeClip("no such sound").empty());
}

TEST(SoundSynth, ANameAddedTwiceKeepsItsFirstRecipe) {
    // The name is already taken by ORC_SOUND above, so this call must change neither the recipe
    // nor the list of names.
    addSoundRecipe("test-beep", &otherBeep);
    EXPECT_EQ(synthesizeClip("test-beep"), testBeep());
    const auto& names = synthClipNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test-beep"), 1);
}

TEST(SoundSynth, ALoopedToneWrapsPastTheEnd) {
    // Both mixes last 0.05 s, but the tone runs from 0.04 to 0.07 s, leaving a 0.02 s tail past
    // the end.
    Mix plain(0.05f), looped(0.05f);
    plain.tone(0.04f, 0.03f, 440, 440, 0.5f, 0, 0);
    looped.tone(0.04f, 0.03f, 440, 440, 0.5f, 0, 0, true);
    EXPECT_EQ(plain.s.front(), 0.0f);
    // Sample time 0.01 s lies midway in the wrapped tail, which covers 0 to 0.02 s.
    EXPECT_NE(looped.s[static_cast<size_t>(0.01f * kSynthRate)], 0.0f) << "the tail lands at the start";
}

} // namespace
} // namespace orc
