#pragma once
// The arc that lobbed shells fly: along the ground track at a steady pace, while the visible
// model climbs, stalls at mid-flight and falls back, tipping forward as it goes.
#include <cstdint>

#include "engine/core/Math.h"

namespace orc {

class Object;

/// One shell's flight, as its behaviour keeps it in its fields.
struct LobbedFlight {
    Vec3 startMarker{0.0f};     ///< World position where the flight starts.
    Vec3 Target{0.0f};          ///< World position it flies to.
    float startTime = 0.0f;     ///< Game clock at the start.
    float journeyLength = 0.0f; ///< Straight-line distance from start to target.
    int32_t speed = 3;          ///< Ground-track speed, units per second.
};

/// A flight from `from` to `to` starting at game clock `clock`.
LobbedFlight beginLobbedFlight(const Vec3& from, const Vec3& to, float clock, int32_t speed);
/// Share of the journey flown at game clock `clock`: 0 at the start, 1 at the target, and on
/// beyond 1 afterwards (the model keeps falling until it meets the ground).
float lobbedProgress(const LobbedFlight& f, float clock);
/// Where the shell stands at progress `p` (held at the target once it is reached).
Vec3 lobbedPosition(const LobbedFlight& f, float p);
/// How far the model climbs in a frame of `dt` seconds at progress `p` (negative: it falls).
float lobbedRise(float p, float dt);
/// The model's tilt at progress `p`, Euler degrees.
Vec3 lobbedTilt(float p);
/// Moves `shell` and its model `skin` (may be null) one frame along the flight. True when the
/// shell has come down: its model went below ground level (without a model, on arrival).
bool stepLobbedFlight(const LobbedFlight& f, Object& shell, Object* skin, float clock, float dt);

} // namespace orc
