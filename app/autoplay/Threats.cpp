#include "app/autoplay/Threats.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orc::autoplay {

namespace {

/// 1 when `gap` (distance less both radii) is below 0, falling to 0 at `margin`.
float closeness(float gap, float margin) {
    if (gap <= 0.0f) return 1.0f;
    if (gap >= margin || margin <= 0.0f) return 0.0f;
    return 0.6f * (1.0f - gap / margin);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

Vec2 chaserAt(const Chaser& c, float t, Vec2 prey) {
    const float straight = std::min(t, c.turnIn);
    Vec2 at = c.at + c.heading * (c.speed * straight);
    if (t > c.turnIn) {
        const Vec2 to = prey - at;
        const float d = glm::length(to);
        const float step = c.speed * (t - c.turnIn);
        at = d <= step ? prey : at + to / d * step;
    }
    return at;
}

} // namespace

void Threats::near(Vec2 hero, float reach, float horizon, Threats& out) const {
    out.clear();
    for (const Shot& s : shots) {
        const float travel = glm::length(s.velocity) * std::min(horizon, s.life);
        if (glm::length(s.at - hero) - travel - s.radius < reach) out.shots.push_back(s);
    }
    for (const Blast& b : blasts)
        if (b.from <= horizon && glm::length(b.at - hero) - b.radius < reach) out.blasts.push_back(b);
    for (const Beam& b : beams)
        if (b.from <= horizon && glm::length(b.origin - hero) - (b.length + b.grow * horizon) < reach)
            out.beams.push_back(b);
    for (const Chaser& c : chasers)
        if (glm::length(c.at - hero) - c.speed * horizon - c.radius < reach) out.chasers.push_back(c);
}

void Threats::nearest(Vec2 hero, size_t count, Threats& out, std::vector<Ranked>& all) const {
    // (distance, kind, index), nearest first; ties keep the order they were seen in, which is
    // the order of (kind, index): a plain sort of the triples, which needs no room of its own.
    all.clear();
    for (size_t i = 0; i < shots.size(); ++i) all.emplace_back(glm::length(shots[i].at - hero) - shots[i].radius, 0, i);
    for (size_t i = 0; i < blasts.size(); ++i)
        all.emplace_back(glm::length(blasts[i].at - hero) - blasts[i].radius, 1, i);
    for (size_t i = 0; i < beams.size(); ++i) {
        const Beam& b = beams[i];
        const Vec2 end = b.origin + Vec2(std::sin(b.heading), std::cos(b.heading)) * b.length;
        all.emplace_back(segmentDistance(hero, b.origin, end), 2, i);
    }
    for (size_t i = 0; i < chasers.size(); ++i)
        all.emplace_back(glm::length(chasers[i].at - hero) - chasers[i].radius, 3, i);
    std::sort(all.begin(), all.end());
    out.clear();
    for (size_t k = 0; k < all.size() && k < count; ++k) {
        const size_t i = std::get<2>(all[k]);
        switch (std::get<1>(all[k])) {
        case 0: out.shots.push_back(shots[i]); break;
        case 1: out.blasts.push_back(blasts[i]); break;
        case 2: out.beams.push_back(beams[i]); break;
        default: out.chasers.push_back(chasers[i]); break;
        }
    }
}

float Threats::harm(Vec2 p, float t, float heroRadius, float margin) const {
    float worst = 0.0f;
    for (const Shot& s : shots) {
        if (t > s.life) continue;
        const Vec2 at = s.at + s.velocity * t;
        worst = std::max(worst, closeness(glm::length(p - at) - s.radius - heroRadius, margin));
    }
    for (const Blast& b : blasts) {
        // Standing on a patch a little before it bursts is as bad: there is no time left to go.
        if (t < b.from - 0.15f || t > b.to) continue;
        worst = std::max(worst, closeness(glm::length(p - b.at) - b.radius - heroRadius, margin));
    }
    for (const Beam& b : beams) {
        if (t > b.to) continue;
        const float burnt = std::max(0.0f, t - std::max(b.from, 0.0f));
        const float heading = b.heading + b.sweep * burnt;
        const float length = b.length + b.grow * burnt;
        const Vec2 end = b.origin + Vec2(std::sin(heading), std::cos(heading)) * length;
        const float gap = segmentDistance(p, b.origin, end) - b.halfWidth - heroRadius;
        // While it aims the line is only a warning: being on it when it lights is the harm.
        worst = std::max(worst, t >= b.from - 0.1f ? closeness(gap, margin) : 0.3f * closeness(gap, margin));
    }
    for (const Chaser& c : chasers)
        worst = std::max(worst, closeness(glm::length(p - chaserAt(c, t, p)) - c.radius - heroRadius, margin + 0.6f));
    return worst;
}

} // namespace orc::autoplay
