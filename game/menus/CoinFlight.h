#pragma once
// A coin flying from where it was made to the coin balance on screen.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// On copies of a coin picture: waits `delay` seconds, then flies in `time` seconds from where
/// the copy was made to the object named `target`, growing small on the way, and is removed.
class CoinFlight : public Behaviour {
public:
    std::string target = "coins"; ///< Name of the object the coin flies to.
    float time = 0.6f;            ///< Seconds of the flight.
    float delay = 0.0f;           ///< Seconds before it sets off.
    float timer = 0.0f;           ///< Seconds since the copy started.
    Vec3 from{0.0f};              ///< Where the flight starts.
    static void declare(TypeBuilder<CoinFlight>& b);

    void start() override;
    void update() override;
};

} // namespace orc
