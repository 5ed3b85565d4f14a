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
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSynthRate;
        const float f = f0 + (f1 - f0) * (t / length);
        phase += kTau * f / kSynthRate;
        float v = std::sin(phase);
        if (shape == 1)
            v = std::tanh(3.0f * v);
        else if (shape == 2)
            v = 2.0f / 3.14159265f * std::asin(v);
        const float attack = std::min(1.0f, t / 0.005f);
        const float release = std::min(1.0f, (length - t) / 0.01f); // no click at the end
        const float env = attack * release * std::exp(-decay * t);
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
