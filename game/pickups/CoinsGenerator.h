#pragma once
// The coin spawner: from the player's first touch on, a coin every few seconds somewhere in
// its area; the bought luck makes them come more often.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Copies "coin" to random points of a rectangle around itself. On "CoinsGenerator",
/// switched off until the tower schedule starts the level.
class CoinsGenerator : public Behaviour {
public:
    float rangeX = 5.0f;  ///< Half-width of the area along local x.
    float rangeZ = 5.0f;  ///< Half-depth of the area along local z.
    float minTime = 2.0f; ///< Shortest interval between two coins, seconds.
    float maxTime = 5.0f; ///< Longest interval; divided by the luck factor at the start.
    float timer = 0.0f;   ///< Seconds to the next coin.
    ObjectRef coin;       ///< The template "coin".
    static void declare(TypeBuilder<CoinsGenerator>& b);

    void awake() override;
    void start() override;
    void update() override;

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
