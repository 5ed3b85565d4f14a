#pragma once
// Puts the gate "Wagon_gate1" on one of the level's prepared spots, chosen at random.
#include "engine/core/Behaviour.h"

namespace orc {

/// Before the first frame: the gate takes the place and turn of "point1".."point<maxPoint>".
class ExitRndPosition : public Behaviour {
public:
    ObjectRef gate;       ///< "Wagon_gate1".
    int32_t maxPoint = 1; ///< Number of prepared spots.
    static void declare(TypeBuilder<ExitRndPosition>& b);

    void start() override;
};

} // namespace orc
