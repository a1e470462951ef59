// The headless start-up of the product, from adding the root display object to the first frame after the
// preloader's "complete": the seventeen modules, both asset manifests and everything they name from the build's
// asset root, and the sound manager's initialisation, on the headless host's renderer (OpenGL ES 2 over EGL; Mesa
// stays loaded after the first start) and the sliced-decoding null audio device (as `soliva --headless` runs). Each
// iteration is one whole start on a fresh runtime; the counters give the frames it took and the longest single
// frame (wall time) while loading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Application.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidApplicationStarter.hpp"
#include "support/HeadlessServices.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct StartResult {
    double totalMs = 0;
    double longestFrameMs = 0;
    int frames = 0;
    bool started = false;
};

StartResult startOnce() {
    using namespace platform::runtime;
    auto headless = bench_support::headlessServices();
    Runtime::Services& services = headless.services;
    platform::time::ManualClock* manual = headless.clock;
    services.sharedObjects = std::make_unique<platform::store::MemorySharedObjectStore>(*services.clock);
    services.system = std::make_unique<FakeSystemServices>();
    Runtime runtime(std::move(services));
    runtime.capabilities.playerType = "Headless";
    runtime.stage().setSize(480, 762);

    StartResult result;
    const auto begin = Clock::now();
    {
        HeadlessHost host(runtime, *manual);
        auto starter = std::make_shared<product::AndroidApplicationStarter>();
        runtime.stage().addChild(starter);
        bool gameSeen = false;
        for (int frame = 0; frame < 600; ++frame) {
            const auto frameStart = Clock::now();
            host.run(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
            ++result.frames;
            if (gameSeen) break;  // the first frame after "complete"
            result.longestFrameMs = std::max(result.longestFrameMs, ms);
            gameSeen = starter->application() && starter->application()->game();
        }
        result.started = gameSeen;
        result.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        runtime.stage().removeChild(starter);
        starter.reset();
        core::app::Application::resetClassState();
    }
    return result;
}

void BM_HeadlessStartToFirstGameFrame(benchmark::State& state) {
    const auto previous = platform::trace::Trace::setSink([](std::string_view) {});
    double longest = 0;
    double frames = 0;
    for (auto _ : state) {
        const StartResult result = startOnce();
        if (!result.started) {
            state.SkipWithError("the game was never created");
            break;
        }
        state.SetIterationTime(result.totalMs / 1000.0);
        longest = std::max(longest, result.longestFrameMs);
        frames = result.frames;
    }
    platform::trace::Trace::setSink(previous);
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_HeadlessStartToFirstGameFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
