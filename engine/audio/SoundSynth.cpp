#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace orc {

namespace {

constexpr float kTau = 6.2831853f;

/// A buffer of float samples, mixed into and then turned into 16-bit.
struct Mix {
    std::vector<float> s;
    explicit Mix(float seconds) : s(static_cast<size_t>(seconds * kSynthRate), 0.0f) {}
    /// Adds a tone from `start` for `length` seconds: frequency glides f0 -> f1, amplitude
    /// falls exponentially by `decay` per second after a 5 ms attack. `shape` 0 sine, 1 soft
    /// square, 2 triangle.
    void tone(float start, float length, float f0, float f1, float amp, float decay, int shape, bool wrap = false) {
        const size_t n = s.size();
        const int count = static_cast<int>(length * kSynthRate);
        const int first = static_cast<int>(start * kSynthRate);
        float phase = 0.0f;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kSynthRate;
            const float f = f0 + (f1 - f0) * (t / length);
            phase += kTau * f / kSynthRate;
            float v = std::sin(phase);
            if (shape == 1) v = std::tanh(3.0f * v);
            else if (shape == 2) v = 2.0f / 3.14159265f * std::asin(v);
            const float attack = std::min(1.0f, t / 0.005f);
            const float release = std::min(1.0f, (length - t) / 0.01f); // no click at the end
            const float env = attack * release * std::exp(-decay * t);
            size_t at = static_cast<size_t>(first + i);
            if (at >= n) {
                if (!wrap) break;
                at %= n;
            }
            s[at] += v * amp * env;
        }
    }
    /// Adds noise, low-passed by `smooth` (0..1, more is darker), falling by `decay` per second.
    void noise(float start, float length, float amp, float decay, float smooth, uint32_t seed) {
        const int count = static_cast<int>(length * kSynthRate);
        const int first = static_cast<int>(start * kSynthRate);
        float lp = 0.0f;
        uint32_t x = seed;
        for (int i = 0; i < count && first + i < static_cast<int>(s.size()); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
            lp += (white - lp) * (1.0f - smooth);
            const float t = static_cast<float>(i) / kSynthRate;
            const float release = std::min(1.0f, (length - t) / 0.01f);
            s[first + i] += lp * amp * std::exp(-decay * t) * release;
        }
    }
    std::vector<int16_t> done(float gain = 1.0f) const {
        std::vector<int16_t> out(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<int16_t>(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32000.0f);
        return out;
    }
};

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

std::vector<int16_t> music() {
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
    const int tune[32] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5, 3, 0,
                          3, 7, 10, 12, 15, 12, 10, 7, 10, 7, 5, 3, 5, 3, 0, 3};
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

const std::vector<std::string>& synthClipNames() {
    static const std::vector<std::string> names = {"click", "coin", "key", "shot", "boom", "music"};
    return names;
}

std::vector<int16_t> synthesizeClip(const std::string& name) {
    if (name == "click") {
        Mix m(0.06f);
        m.tone(0, 0.05f, 1500, 900, 0.5f, 70.0f, 0);
        return m.done();
    }
    if (name == "coin") {
        Mix m(0.4f);
        m.tone(0, 0.08f, note(14), note(14), 0.3f, 8.0f, 1);
        m.tone(0.07f, 0.33f, note(19), note(19), 0.3f, 9.0f, 1);
        return m.done();
    }
    if (name == "key") {
        Mix m(0.7f);
        const int steps[4] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) {
            m.tone(i * 0.07f, 0.45f, note(steps[i] + 12), note(steps[i] + 12), 0.22f, 6.0f, 0);
            m.tone(i * 0.07f, 0.3f, note(steps[i] + 24), note(steps[i] + 24), 0.06f, 10.0f, 0);
        }
        return m.done();
    }
    if (name == "shot") {
        Mix m(0.18f);
        m.tone(0, 0.16f, 900, 180, 0.35f, 18.0f, 1);
        m.noise(0, 0.12f, 0.25f, 30.0f, 0.3f, 12345u);
        return m.done();
    }
    if (name == "boom") {
        Mix m(0.9f);
        m.noise(0, 0.85f, 0.9f, 5.0f, 0.93f, 999u);
        m.tone(0, 0.6f, 90, 35, 0.6f, 5.0f, 0);
        return m.done();
    }
    if (name == "music") return music();
    return {};
}

} // namespace orc
