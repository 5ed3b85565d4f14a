#pragma once
// The chasing monster: takes a bearing on the hero every 2 seconds and walks it straight.
#include "engine/core/Behaviour.h"

namespace orc {

/// Walks toward where the hero stood at the latest bearing, at ground level.
class MonsterForYou : public Behaviour {
public:
    ObjectRef Hero;     ///< "Hero".
    float speed = 1.0f; ///< Walking speed, units per second; 0 reads as 1.
    ObjectRef pos;      ///< The aiming point: direct child "pos".
    float timer = 0.0f; ///< Seconds to the next bearing.
    static void declare(TypeBuilder<MonsterForYou>& b);

    void awake() override;
    void start() override;
    void update() override;

private:
    bool chasing_ = false; ///< A bearing has been taken: the later ones are heard.
};

} // namespace orc
