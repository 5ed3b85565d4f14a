// The game's sound recipes. Each is short and ends softly (a sound cut mid-swing clicks); the
// music is a loop whose end runs into its start.
#include "game/common/GameSounds.h"

#include <cmath>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Runtime.h"

namespace orc {

void playSound(Runtime& rt, const std::string& clip, float volume) { rt.audio().play(clip, volume, false); }

uint32_t startLoop(Runtime& rt, const std::string& clip, float volume) { return rt.audio().play(clip, volume, true); }

void stopLoop(Runtime& rt, uint32_t& handle) {
    if (handle) rt.audio().stop(handle);
    handle = 0;
}

void buzz(Runtime& rt, int milliseconds) {
    // The sound switch sets the global volume: a silenced game keeps still in the hand too.
    if (rt.volume() > 0.0f) rt.platform().vibrate(milliseconds);
}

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
    // The menu: sixteen bars of an easy pentatonic tune over a walking bass, 96 beats a minute,
    // in four phrases (A A' B A'') so that the 40 s loop does not tire.
    const float beat = 60.0f / 96.0f;
    const int bars = 16;
    Mix m(beat * 4 * bars);
    const int bass[bars] = {-21, -16, -19, -14, -21, -16, -12, -14, -24, -19, -21, -16, -21, -16, -14, -21};
    for (int b = 0; b < bars; ++b)
        for (int k = 0; k < 4; ++k) {
            const float t = (b * 4 + k) * beat;
            const int n = bass[b] + (k % 2 ? 7 : 0);
            m.tone(t, beat * 0.9f, note(n), note(n), 0.2f, 2.5f, 2);
        }
    const int a[16] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5, 3, 0};
    const int a2[16] = {3, 7, 10, 12, 15, 12, 10, 7, 10, 7, 5, 3, 5, 3, 0, 3};
    const int b2[16] = {-2, 0, 3, 5, 7, 5, 3, 0, 0, 3, 5, 7, 10, 7, 5, 7};
    const int a3[16] = {3, 7, 10, 7, 12, 15, 12, 10, 7, 5, 3, 5, 7, 3, 0, 3};
    const int* phrases[4] = {a, a2, b2, a3};
    for (int ph = 0; ph < 4; ++ph)
        for (int i = 0; i < 16; ++i) {
            const float t = (ph * 16 + i) * beat;
            const int n = phrases[ph][i];
            m.tone(t, beat * 1.2f, note(n), note(n), 0.13f, 3.0f, 0, true);
            m.tone(t, beat * 0.6f, note(n + 12), note(n + 12), 0.03f, 6.0f, 0, true);
        }
    // Soft hats on the off-beats keep it moving.
    for (int i = 0; i < bars * 4; ++i) m.noise((i + 0.5f) * beat, 0.05f, 0.05f, 60.0f, 0.1f, 77u + i);
    return m.done(0.9f);
}

std::vector<int16_t> levelMusicSound() {
    // Play: a driving minor tune, 120 beats a minute, bass in eighths and a kick on the beat,
    // sixteen bars (32 s) before it comes round.
    const float beat = 0.5f;
    const int bars = 16;
    Mix m(beat * 4 * bars);
    const int roots[bars] = {-24, -24, -28, -28, -31, -31, -26, -26, -24, -24, -28, -28, -31, -29, -26, -26};
    for (int b = 0; b < bars; ++b)
        for (int k = 0; k < 8; ++k) {
            const float t = (b * 8 + k) * beat * 0.5f;
            const int n = roots[b] + (k == 3 || k == 7 ? 12 : 0);
            m.tone(t, beat * 0.45f, note(n), note(n), 0.2f, 7.0f, 1);
        }
    for (int i = 0; i < bars * 4; ++i) {
        m.tone(i * beat, 0.14f, 120, 45, 0.35f, 20.0f, 0);
        if (i % 2) m.noise(i * beat, 0.08f, 0.12f, 30.0f, 0.4f, 300u + i);
        m.noise((i + 0.5f) * beat, 0.04f, 0.04f, 70.0f, 0.05f, 900u + i);
    }
    // The tune, in half-beat steps; -99 rests.
    const int r = -99;
    const int p1[16] = {0, r, 3, r, 7, 5, 3, r, 0, r, -2, 0, 3, r, r, r};
    const int p2[16] = {0, r, 3, r, 7, 10, 12, r, 10, 7, 8, 7, 5, r, r, r};
    const int p3[16] = {-4, r, 0, r, 3, r, 5, 3, -2, r, 0, r, 3, 5, 7, r};
    const int p4[16] = {7, r, 10, 12, 15, r, 12, 10, 7, r, 5, 3, 0, r, r, r};
    const int* tune[8] = {p1, p2, p1, p3, p2, p3, p4, p1};
    for (int ph = 0; ph < 8; ++ph)
        for (int i = 0; i < 16; ++i) {
            const int n = tune[ph][i];
            if (n == r) continue;
            const float t = (ph * 16 + i) * beat * 0.5f;
            m.tone(t, beat * 0.9f, note(n), note(n), 0.1f, 4.0f, 1, true);
            m.tone(t, beat * 0.5f, note(n + 12), note(n + 12), 0.025f, 8.0f, 0, true);
        }
    return m.done(0.9f);
}

std::vector<int16_t> defeatSound() {
    // Three falling notes and a low, sour chord: the run is lost.
    Mix m(1.45f);
    const int run[3] = {7, 3, -2};
    for (int i = 0; i < 3; ++i) m.tone(i * 0.18f, 0.3f, note(run[i]), note(run[i]), 0.24f, 4.0f, 1);
    for (int n : {-9, -6, -2}) m.tone(0.54f, 0.88f, note(n), note(n) * 0.97f, 0.14f, 2.8f, 0);
    m.tone(0.54f, 0.88f, note(-21), note(-21) * 0.97f, 0.16f, 2.8f, 2);
    return m.done();
}

std::vector<int16_t> laserSound() {
    // A burning hum that loops for as long as the beam lasts: every part turns a whole number
    // of times in the second, so the end runs straight into the start.
    Mix m(1.0f);
    const float tau = 6.2831853f;
    for (size_t i = 0; i < m.s.size(); ++i) {
        const float t = static_cast<float>(i) / kSynthRate;
        const float hum = std::tanh(2.5f * std::sin(tau * 110.0f * t));
        const float buzz = std::sin(tau * 440.0f * t + 1.2f * std::sin(tau * 7.0f * t));
        const float wobble = 0.8f + 0.2f * std::sin(tau * 4.0f * t);
        m.s[i] = (0.28f * hum + 0.14f * buzz + 0.05f * std::sin(tau * 1321.0f * t)) * wobble;
    }
    return m.done();
}

std::vector<int16_t> monsterSound() {
    // A low growl that swells: something big has come out.
    Mix m(1.0f);
    for (int i = 0; i < 6; ++i) m.tone(i * 0.12f, 0.3f, 95 - i * 4, 70 - i * 3, 0.3f, 4.0f, 1);
    m.noise(0, 0.95f, 0.45f, 2.5f, 0.9f, 4711u);
    m.tone(0.05f, 0.9f, 180, 120, 0.12f, 3.0f, 2);
    return m.done();
}

std::vector<int16_t> chaseSound() {
    // A short snort as the monster turns to the hero again.
    Mix m(0.35f);
    m.noise(0, 0.3f, 0.5f, 9.0f, 0.8f, 515u);
    m.tone(0, 0.3f, 150, 85, 0.3f, 8.0f, 1);
    return m.done();
}

std::vector<int16_t> blockSound() {
    // A bright clang: the shot met the shield, not the hero.
    Mix m(0.45f);
    m.tone(0, 0.42f, 1180, 1150, 0.22f, 9.0f, 0);
    m.tone(0, 0.35f, 1870, 1840, 0.14f, 11.0f, 0);
    m.tone(0, 0.25f, 2650, 2600, 0.1f, 14.0f, 0);
    m.noise(0, 0.05f, 0.35f, 60.0f, 0.2f, 8080u);
    return m.done();
}

std::vector<int16_t> bonusEndSound() {
    // The bonus sweep turned round: falling, softer, over.
    Mix m(0.55f);
    m.tone(0, 0.5f, note(22), note(3), 0.26f, 3.5f, 2);
    m.tone(0.04f, 0.45f, note(34), note(15), 0.08f, 4.5f, 0);
    return m.done();
}

std::vector<int16_t> riseSound() {
    // Stone grinding upward: a rumble whose pitch climbs as the tower comes out of the ground.
    Mix m(1.0f);
    m.noise(0, 0.95f, 0.5f, 1.5f, 0.92f, 6161u);
    m.tone(0, 0.95f, 55, 150, 0.32f, 1.8f, 1);
    m.tone(0.1f, 0.85f, 110, 300, 0.08f, 2.5f, 2);
    return m.done();
}

std::vector<int16_t> giftCoinsSound() {
    // A shower of coins: the coin's two notes, five times, climbing.
    Mix m(1.2f);
    for (int i = 0; i < 5; ++i) {
        m.tone(i * 0.11f, 0.08f, note(14 + 2 * i), note(14 + 2 * i), 0.24f, 8.0f, 1);
        m.tone(i * 0.11f + 0.06f, 0.4f, note(19 + 2 * i), note(19 + 2 * i), 0.22f, 8.0f, 1);
    }
    m.tone(0.6f, 0.55f, note(31), note(31), 0.08f, 5.0f, 0);
    return m.done();
}

std::vector<int16_t> shotSplashSound() {
    // A hollow pop: a shell leaves the mortar.
    Mix m(0.3f);
    m.tone(0, 0.25f, 320, 110, 0.45f, 12.0f, 0);
    m.noise(0, 0.15f, 0.3f, 20.0f, 0.7f, 2323u);
    return m.done();
}

std::vector<int16_t> shotSlowSound() {
    // A soft, wobbling whistle: a slowing bullet.
    Mix m(0.35f);
    m.tone(0, 0.3f, 760, 420, 0.22f, 6.0f, 0);
    m.tone(0, 0.3f, 790, 440, 0.16f, 6.0f, 0);
    m.tone(0, 0.2f, 1520, 840, 0.05f, 9.0f, 2);
    return m.done();
}

std::vector<int16_t> shotMineSound() {
    // A metal clunk: a mine is lobbed.
    Mix m(0.3f);
    m.tone(0, 0.12f, 210, 160, 0.4f, 18.0f, 1);
    m.tone(0.06f, 0.2f, 600, 560, 0.12f, 16.0f, 0);
    m.noise(0, 0.06f, 0.3f, 40.0f, 0.5f, 4545u);
    return m.done();
}

std::vector<int16_t> shotLaserSound() {
    // A charging whine: the laser starts to aim.
    Mix m(0.6f);
    m.tone(0, 0.55f, 300, 1500, 0.18f, 1.5f, 0);
    m.tone(0, 0.55f, 603, 3010, 0.05f, 2.5f, 2);
    return m.done();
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
ORC_SOUND(levelMusicSound, sounds::LevelMusic)
ORC_SOUND(defeatSound, sounds::Defeat)
ORC_SOUND(laserSound, sounds::Laser)
ORC_SOUND(monsterSound, sounds::Monster)
ORC_SOUND(chaseSound, sounds::Chase)
ORC_SOUND(blockSound, sounds::Block)
ORC_SOUND(bonusEndSound, sounds::BonusEnd)
ORC_SOUND(riseSound, sounds::Rise)
ORC_SOUND(giftCoinsSound, sounds::GiftCoins)
ORC_SOUND(shotSplashSound, sounds::ShotSplash)
ORC_SOUND(shotSlowSound, sounds::ShotSlow)
ORC_SOUND(shotMineSound, sounds::ShotMine)
ORC_SOUND(shotLaserSound, sounds::ShotLaser)

} // namespace orc
