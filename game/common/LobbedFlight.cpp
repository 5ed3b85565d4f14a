/*
 * Works out a lobbed shell's place from the game clock instead of adding up steps, so its ground
 * track cannot drift. Only the model's height is accumulated, so stepLobbedFlight has to run once
 * a frame. It places the shell first, then lifts and tilts the skin, whose world height decides
 * the landing.
 */
#include "game/common/LobbedFlight.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace orc {

namespace {
/// Shortest journey the progress is measured against: a shell fired from where its target
/// stands arrives at once instead of dividing by zero.
constexpr float kShortestJourney = 0.01f;
} // namespace

LobbedFlight beginLobbedFlight(const Vec3& from, const Vec3& to, float clock, int32_t speed) {
    LobbedFlight f;
    f.startMarker = from;
    f.Target = to;
    f.startTime = clock;
    f.journeyLength = glm::distance(from, to);
    f.speed = speed;
    return f;
}

float lobbedProgress(const LobbedFlight& f, float clock) {
    const float length = std::max(f.journeyLength, kShortestJourney);
    return (clock - f.startTime) * static_cast<float>(f.speed) / length;
}

Vec3 lobbedPosition(const LobbedFlight& f, float p) {
    return f.startMarker + (f.Target - f.startMarker) * std::clamp(p, 0.0f, 1.0f);
}

// Summed over a flight of T seconds this climbs about 13 * T * p * (1 - p): a 2 s flight peaks
// near 6.5 units at p 0.5 and is back at its starting height at p 1.
float lobbedRise(float p, float dt) { return ((2.0f - 4.0f * p) * dt) * 6.5f; }

Vec3 lobbedTilt(float p) { return {122.0f * p, 0.0f, 0.0f}; }

bool stepLobbedFlight(const LobbedFlight& f, Object& shell, Object* skin, float clock, float dt) {
    const float p = lobbedProgress(f, clock);
    shell.transform().setPosition(lobbedPosition(f, p));
    if (!skin) return p >= 1.0f;
    Transform& t = skin->transform();
    Vec3 local = t.localPosition();
    local.y += lobbedRise(p, dt);
    t.setLocalPosition(local);
    t.setLocalEulerAngles(lobbedTilt(p));
    return t.position().y < 0.0f;
}

} // namespace orc
