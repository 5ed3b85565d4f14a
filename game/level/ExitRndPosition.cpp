#include "game/level/ExitRndPosition.h"

#include <limits>

#include "engine/core/Runtime.h"

namespace orc {

void ExitRndPosition::declare(TypeBuilder<ExitRndPosition>& b) {
    b.field("gate", &ExitRndPosition::gate).field("maxPoint", &ExitRndPosition::maxPoint);
}

void ExitRndPosition::start() {
    Runtime& rt = runtime();
    gate = rt.find("Wagon_gate1");
    // The draw excludes its upper bound; at the largest `maxPoint` the bound is the number itself.
    const int32_t n =
        rt.random().range(int32_t{1}, maxPoint < std::numeric_limits<int32_t>::max() ? maxPoint + 1 : maxPoint);
    Object* spot = rt.find("point" + std::to_string(n));
    Object* g = gate.get();
    if (!g || !spot) return;
    g->transform().setPosition(spot->transform().position());
    g->transform().setRotation(spot->transform().rotation());
}

ORC_COMPONENT(ExitRndPosition, "ExitRndPosition")

} // namespace orc
