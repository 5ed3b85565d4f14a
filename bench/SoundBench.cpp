// What the game's sounds cost at start-up: every recipe of the book is mixed once when the sound
// card opens (in the window and on the page), the two long tunes most of it.
// Run: ./build/bench/orcade_bench --benchmark_filter=Synth
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/SoundSynth.h"
#include "game/common/GameSounds.h"

namespace orc::bench {
namespace {

void BM_SynthesizeEverySound(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const std::string& name : synthClipNames()) samples += synthesizeClip(name).size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / kSynthRate;
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_SynthesizeOneTune(benchmark::State& state) {
    const char* tune = state.range(0) == 0 ? sounds::Music : sounds::LevelMusic;
    for (auto _ : state) benchmark::DoNotOptimize(synthesizeClip(tune).size());
    state.SetLabel(tune);
}
BENCHMARK(BM_SynthesizeOneTune)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orc::bench
