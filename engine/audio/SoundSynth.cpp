#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orc {

namespace {

constexpr float kTau = 6.2831853f;

/// The book of recipes, filled by static registrations before main.
std::vector<std::pair<std::string, SoundRecipe>>& book() {
    static std::vector<std::pair<std::string, SoundRecipe>> recipes;
    return recipes;
}

std::vector<std::string>& names() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

Mix::Mix(float seconds) : s(static_cast<size_t>(seconds * kSynthRate), 0.0f) {}

void Mix::tone(float start, float length, float f0, float f1, float amp, float decay, int shape, bool wrap) {
    const size_t n = s.size();
    const int count = static_cast<int>(length * kSynthRate);
    const int first = static_cast<int>(start * kSynthRate);
    float phase = 0.0f;
    // The fall is kept by multiplying each step (the long tunes are made of thousands of tones).
    const float fallStep = std::exp(-decay / static_cast<float>(kSynthRate));
    float fall = 1.0f;
    // A tone that holds its pitch turns a unit pointer by one fixed step a sample instead of
    // taking a sine each time.
    const bool steady = f0 == f1;
    const float step = kTau * f0 / kSynthRate;
    const float turnRe = std::cos(step), turnIm = std::sin(step);
    float re = 1.0f, im = 0.0f;
    for (int i = 0; i < count; ++i, fall *= fallStep) {
        const float t = static_cast<float>(i) / kSynthRate;
        const float f = f0 + (f1 - f0) * (t / length);
        phase += kTau * f / kSynthRate;
        if (phase > kTau) phase -= kTau;
        float v;
        if (shape == 2) {
            // Triangle, straight from the phase: 0 at 0, 1 at a quarter turn, -1 at three quarters.
            float p = phase / kTau + 0.25f;
            p -= std::floor(p);
            v = 1.0f - 4.0f * std::abs(p - 0.5f);
        } else {
            if (steady) {
                const float r = re * turnRe - im * turnIm;
                im = re * turnIm + im * turnRe;
                re = r;
                if ((i & 1023) == 1023) { // rounding would slowly change its length
                    const float len = std::sqrt(re * re + im * im);
                    re /= len;
                    im /= len;
                }
                v = im;
            } else {
                v = std::sin(phase);
            }
            if (shape == 1) {
                // Soft square: tanh(3v), by its rational fit (exact at the ends, |3v| = 3).
                const float x = 3.0f * v;
                v = x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
            }
        }
        const float attack = std::min(1.0f, t / 0.005f);
        const float release = std::min(1.0f, (length - t) / 0.01f); // no click at the end
        const float env = attack * release * fall;
        size_t at = static_cast<size_t>(first + i);
        if (at >= n) {
            if (!wrap || n == 0) break;
            at %= n;
        }
        s[at] += v * amp * env;
    }
}

void Mix::noise(float start, float length, float amp, float decay, float smooth, uint32_t seed) {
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

std::vector<int16_t> Mix::done(float gain) const {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32000.0f);
    return out;
}

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

bool addSoundRecipe(const std::string& name, SoundRecipe recipe) {
    for (auto& [known, r] : book())
        if (known == name) return true;
    book().emplace_back(name, recipe);
    names().push_back(name);
    return true;
}

const std::vector<std::string>& synthClipNames() { return names(); }

std::vector<int16_t> synthesizeClip(const std::string& name) {
    for (auto& [known, recipe] : book())
        if (known == name) return recipe ? recipe() : std::vector<int16_t>{};
    return {};
}

} // namespace orc
