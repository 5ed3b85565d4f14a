// The game's sound recipes. Each is short and ends softly (a sound cut mid-swing clicks); the
// music is a loop whose end runs into its start.
#include "game/common/GameSounds.h"

#include "engine/audio/SoundSynth.h"
#include "engine/core/Runtime.h"

namespace orc {

void playSound(Runtime& rt, const std::string& clip, float volume) { rt.audio().play(clip, volume, false); }

namespace {

std::vector<int16_t> clickSound() {
    Mix m(0.06f);
    m.tone(0, 0.05f, 1500, 900, 0.5f, 70.0f, 0);
    return m.done();
}

std::vector<int16_t> coinSound() {
    Mix m(0.4f);
    m.tone(0, 0.08f, note(14), note(14), 0.3f, 8.0f, 1);
    m.tone(0.07f, 0.33f, note(19), note(19), 0.3f, 9.0f, 1);
    return m.done();
}

std::vector<int16_t> keySound() {
    Mix m(0.7f);
    const int steps[4] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        m.tone(i * 0.07f, 0.45f, note(steps[i] + 12), note(steps[i] + 12), 0.22f, 6.0f, 0);
        m.tone(i * 0.07f, 0.3f, note(steps[i] + 24), note(steps[i] + 24), 0.06f, 10.0f, 0);
    }
    return m.done();
}

std::vector<int16_t> bonusSound() {
    // A rising sweep with a shimmer on top: something new has started.
    Mix m(0.6f);
    m.tone(0, 0.45f, note(3), note(22), 0.28f, 3.0f, 2);
    m.tone(0.05f, 0.5f, note(15), note(34), 0.1f, 4.0f, 0);
    m.tone(0.3f, 0.28f, note(27), note(27), 0.12f, 8.0f, 0);
    return m.done();
}

std::vector<int16_t> shotSound() {
    Mix m(0.18f);
    m.tone(0, 0.16f, 900, 180, 0.35f, 18.0f, 1);
    m.noise(0, 0.12f, 0.25f, 30.0f, 0.3f, 12345u);
    return m.done();
}

std::vector<int16_t> landSound() {
    // A dull thud: low and short, so a rain of shells does not drown the rest.
    Mix m(0.35f);
    m.tone(0, 0.3f, 160, 55, 0.55f, 12.0f, 0);
    m.noise(0, 0.25f, 0.35f, 16.0f, 0.85f, 4242u);
    return m.done();
}

std::vector<int16_t> boomSound() {
    Mix m(0.9f);
    m.noise(0, 0.85f, 0.9f, 5.0f, 0.93f, 999u);
    m.tone(0, 0.6f, 90, 35, 0.6f, 5.0f, 0);
    return m.done();
}

std::vector<int16_t> hitSound() {
    // A sharp crack falling into a low groan.
    Mix m(0.8f);
    m.noise(0, 0.12f, 0.6f, 25.0f, 0.4f, 777u);
    m.tone(0, 0.75f, 330, 70, 0.45f, 3.5f, 1);
    m.tone(0.02f, 0.6f, 220, 50, 0.2f, 4.0f, 2);
    return m.done();
}

std::vector<int16_t> winSound() {
    // A short fanfare: three rising notes and a held chord.
    Mix m(1.3f);
    const int run[3] = {3, 7, 10};
    for (int i = 0; i < 3; ++i) m.tone(i * 0.12f, 0.2f, note(run[i]), note(run[i]), 0.25f, 5.0f, 1);
    for (int n : {15, 19, 22}) m.tone(0.36f, 0.9f, note(n), note(n), 0.16f, 2.5f, 0);
    m.tone(0.36f, 0.9f, note(3), note(3), 0.15f, 2.5f, 2);
    return m.done();
}

std::vector<int16_t> buySound() {
    // The till: two bright notes and a little ring.
    Mix m(0.5f);
    m.tone(0, 0.1f, note(19), note(19), 0.28f, 10.0f, 1);
    m.tone(0.09f, 0.38f, note(26), note(26), 0.28f, 7.0f, 1);
    m.tone(0.09f, 0.38f, note(38), note(38), 0.06f, 9.0f, 0);
    return m.done();
}

std::vector<int16_t> musicSound() {
    // Eight bars of a light pentatonic tune over a bass walk, 112 beats a minute.
    const float beat = 60.0f / 112.0f;
    const int bars = 8;
    Mix m(beat * 4 * bars);
    const int bass[bars] = {-21, -16, -19, -14, -21, -16, -12, -14}; // C2-ish roots
    for (int b = 0; b < bars; ++b)
        for (int k = 0; k < 4; ++k) {
            const float t = (b * 4 + k) * beat;
            const int n = bass[b] + (k % 2 ? 7 : 0);
            m.tone(t, beat * 0.9f, note(n), note(n), 0.22f, 2.5f, 2);
        }
    const int tune[32] = {3, 7, 10, 7,  12, 10, 7,  5, 3,  5, 7, 10, 7, 5, 3, 0,
                          3, 7, 10, 12, 15, 12, 10, 7, 10, 7, 5, 3,  5, 3, 0, 3};
    for (int i = 0; i < 32; ++i) {
        const float t = i * beat;
        m.tone(t, beat * 1.2f, note(tune[i]), note(tune[i]), 0.13f, 3.0f, 0, true);
        m.tone(t, beat * 0.6f, note(tune[i] + 12), note(tune[i] + 12), 0.03f, 6.0f, 0, true);
    }
    // Soft hats on the off-beats keep it moving.
    for (int i = 0; i < bars * 4; ++i) m.noise((i + 0.5f) * beat, 0.05f, 0.05f, 60.0f, 0.1f, 77u + i);
    return m.done(0.9f);
}

} // namespace

ORC_SOUND(clickSound, sounds::Click)
ORC_SOUND(coinSound, sounds::Coin)
ORC_SOUND(keySound, sounds::Key)
ORC_SOUND(bonusSound, sounds::Bonus)
ORC_SOUND(shotSound, sounds::Shot)
ORC_SOUND(landSound, sounds::Land)
ORC_SOUND(boomSound, sounds::Boom)
ORC_SOUND(hitSound, sounds::Hit)
ORC_SOUND(winSound, sounds::Win)
ORC_SOUND(buySound, sounds::Buy)
ORC_SOUND(musicSound, sounds::Music)

} // namespace orc
