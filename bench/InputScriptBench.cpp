// The cost of playing a frame of an input script as the script grows: with a cursor into the
// sorted commands, a frame costs what its own commands cost, not what the whole script holds.
#include <benchmark/benchmark.h>

#include <string>

#include "app/InputScript.h"
#include "engine/core/Runtime.h"

namespace orc::bench {
namespace {

/// A script of `lines` taps, one every frame from frame 1 on, written from the last line to the
/// first so that reading it has sorting to do.
std::string tapScript(int lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 20);
    for (int frame = lines; frame >= 1; --frame) text += std::to_string(frame) + " tap 0.5 0.5\n";
    return text;
}

// One frame of a script of range(0) lines, frames played in order; a time per frame.
void BM_InputScriptFrame(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    RuntimeConfig cfg;
    Runtime rt(cfg);
    InputPlayer player(parseInputScript(tapScript(lines)));
    const auto ignore = [](const std::string&) {};
    int frame = 0;
    for (auto _ : state) {
        frame = frame % lines + 1;
        player.apply(rt, frame, ignore);
    }
}
BENCHMARK(BM_InputScriptFrame)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace orc::bench
