#pragma once
// A splash shell: marks where the hero stood, lobs itself there and bursts on landing.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/common/LobbedFlight.h"

namespace orc {

/// Lobbed flight to the hero's position, a danger marker at the target, and a short-lived
/// splash at ground level where it lands.
class OnSplash : public Behaviour {
public:
    Vec3 startMarker{0.0f};     ///< World position where the flight starts.
    int32_t speed = 3;          ///< Ground-track speed, units per second.
    float startTime = 0.0f;     ///< Game clock at the start of the flight.
    float journeyLength = 0.0f; ///< Distance from `startMarker` to `Target`.
    Vec3 Target{0.0f};          ///< Where the hero stood when the flight started.
    ObjectRef Hero;             ///< "Hero".
    ObjectRef Dunger;           ///< The danger-marker template "Dunger".
    ObjectRef dg;               ///< This shell's danger marker.
    ObjectRef skin;             ///< The visible model: the direct child "skin", whose trigger is the splash.
    ObjectRef expl;             ///< The explosion template.
    static void declare(TypeBuilder<OnSplash>& b);

    void awake() override;
    void start() override;
    void update() override;

private:
    LobbedFlight flight() const;
    void land();
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
