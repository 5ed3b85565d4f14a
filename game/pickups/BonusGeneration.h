#pragma once
// The bonus spawner: one of four bonuses, each as likely, dropped at a random point of a
// square around where the spawner stood at the start.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Drops copies of its bonus templates on the ground. Registered as "_BonusGeneration".
class BonusGeneration : public Behaviour {
public:
    std::vector<ObjectRef> bonuses; ///< The bonus templates; only the first four are drawn.
    float minTimer = 5.0f;          ///< Shortest interval after the first drop, seconds.
    float maxTimer = 10.0f;         ///< Longest interval after the first drop, seconds.
    float timer = 0.0f;             ///< Seconds to the next drop.
    float x = 0.0f;                 ///< World x of the drop area's centre.
    float z = 0.0f;                 ///< World z of the drop area's centre.
    static void declare(TypeBuilder<BonusGeneration>& b);

    void start() override;
    void update() override;

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
