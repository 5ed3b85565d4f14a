#pragma once
// A mine shell: lobbed like a splash shell to where the hero stood, it lays a mine there.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/common/LobbedFlight.h"

namespace orc {

/// Lobbed flight to the hero's position; on landing the shell goes and a copy of a "Mine"
/// takes its place.
class OnMineBullet : public Behaviour {
public:
    Vec3 startMarker{0.0f};     ///< World position where the flight starts.
    int32_t speed = 3;          ///< Ground-track speed, units per second.
    float startTime = 0.0f;     ///< Game clock at the start of the flight.
    float journeyLength = 0.0f; ///< Distance from `startMarker` to `Target`.
    Vec3 Target{0.0f};          ///< Where the hero stood when the flight started.
    ObjectRef Hero;             ///< "Hero".
    ObjectRef mine;             ///< The mine to copy: an object named "Mine" (a laid one serves as well).
    ObjectRef skin;             ///< The visible model: the direct child "skin".
    static void declare(TypeBuilder<OnMineBullet>& b);

    void awake() override;
    void start() override;
    void update() override;

private:
    LobbedFlight flight() const;
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
