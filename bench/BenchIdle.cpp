/*
 * A behaviour whose frame step only adds one to `ticks`.
 */
#include "bench/BenchIdle.h"

namespace orc::bench {

void BenchIdle::declare(TypeBuilder<BenchIdle>& b) { b.field("ticks", &BenchIdle::ticks); }

void BenchIdle::update() { ++ticks; }

ORC_COMPONENT(BenchIdle, "BenchIdle")

} // namespace orc::bench
