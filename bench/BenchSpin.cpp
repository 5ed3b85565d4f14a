/*
 * Turns its object about the world's y axis and bobs its local height each frame.
 */
#include "bench/BenchSpin.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace orc::bench {

void BenchSpin::declare(TypeBuilder<BenchSpin>& b) {
    b.field("speed", &BenchSpin::speed).field("bob", &BenchSpin::bob);
}

void BenchSpin::update() {
    Runtime& rt = runtime();
    Transform& t = object()->transform();
    t.rotate({0.0f, speed * rt.deltaTime(), 0.0f}, Space::World);
    Vec3 p = t.localPosition();
    // Replaces the height rather than adding to it, so y swings around zero by `bob`.
    p.y = bob * std::sin(rt.time() * 3.0f);
    t.setLocalPosition(p);
}

ORC_COMPONENT(BenchSpin, "BenchSpin")

} // namespace orc::bench
