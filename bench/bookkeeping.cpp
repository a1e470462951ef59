// Bookkeeping of the tween engine and the juggler at 10,000 entries: ending, killing and adding.
// Each timed run does the work once for all entries; the time per entry stays flat when the cost is constant.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/Juggler.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace {

using platform::tween::TweenEngine;

// The tweens' target, with a single number to animate, so that the engine's bookkeeping outweighs
// the animation itself.
struct Box {
    double x = 0;
};

// The caller keeps the returned pointers for the whole benchmark, so the same targets serve every
// iteration.
std::vector<std::shared_ptr<Box>> boxes(std::size_t n) {
    std::vector<std::shared_ptr<Box>> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::make_shared<Box>());
    return out;
}

void addTween(TweenEngine& engine, const std::shared_ptr<Box>& box) {
    engine.to(box, 0.5, {platform::tween::prop<&Box::x>(100)});
}

// Every tween ends in the same advance.
void TweensEndingInOneFrame(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto targets = boxes(n);
    for (auto _ : state) {
        // Building and filling the engine is left out of the timing. Each iteration needs a new
        // one, because the measured step uses up its tweens.
        state.PauseTiming();
        auto engine = std::make_unique<TweenEngine>();
        for (const auto& box : targets) addTween(*engine, box);
        state.ResumeTiming();
        // The step of 1 is longer than the tweens' 0.5, so this one call finishes all of them.
        engine->advanceTime(1);
        benchmark::DoNotOptimize(engine->activeCount());
        state.PauseTiming();
        // The engine is destroyed while the timer is paused, so its teardown is not counted as the
        // cost of ending tweens.
        engine.reset();
        state.ResumeTiming();
    }
    // Counting n items per iteration makes the rates of the two sizes comparable: equal rates mean
    // a constant cost per entry.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// One tween per target, killed target by target.
void KillTweensOfEachTarget(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto targets = boxes(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<TweenEngine>();
        for (const auto& box : targets) addTween(*engine, box);
        state.ResumeTiming();
        // Each call finds one tween among those left. If it searched them all, the time per entry
        // would grow with n.
        for (const auto& box : targets) engine->killTweensOf(box);
        benchmark::DoNotOptimize(engine->activeCount());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Does nothing when advanced; the benchmark only needs distinct objects to add.
struct Idle : platform::display::IAnimatable {
    void advanceTime(double) override {}
};

void JugglerAdd(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Idle>> objects;
    objects.reserve(n);
    for (std::size_t i = 0; i < n; ++i) objects.push_back(std::make_shared<Idle>());
    for (auto _ : state) {
        // Creating the empty juggler is timed along with the adds, a single allocation spread over
        // n entries; its destruction is not.
        auto juggler = std::make_unique<platform::display::Juggler>();
        for (const auto& object : objects) juggler->add(object);
        benchmark::DoNotOptimize(juggler.get());
        state.PauseTiming();
        juggler.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// With a constant cost per entry, the run of 10000 takes about ten times as long as that of 1000;
// a quadratic one would take about a hundred times.
BENCHMARK(TweensEndingInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(KillTweensOfEachTarget)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(JugglerAdd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
