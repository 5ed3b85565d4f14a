/*
 * Adds one to `heard` per contact, without looking at the collider passed in.
 */
#include "bench/BenchListener.h"

namespace orc::bench {

void BenchListener::declare(TypeBuilder<BenchListener>& b) { b.field("heard", &BenchListener::heard); }

void BenchListener::onTrigger(Collider&) { ++heard; }

ORC_COMPONENT(BenchListener, "BenchListener")

} // namespace orc::bench
