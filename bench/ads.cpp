// The ad path's costs. The placeholder frame: a frame of the headless host on SDL's software renderer at
// 480 x 762 with the stand-in's placeholder ad shown (its countdown running) over a plain game, with the embedded
// pictures; cpu_ms is the process's CPU time per frame, and the case fails when it is 2 ms or more.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <span>
#include <string>

#include "platform/display/DisplayFramework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "product/EmbeddedPictures.hpp"

namespace {

using platform::ext::standin::AdMediationStandInService;
using platform::ext::standin::StandInAdMediationExtension;
using platform::ext::standin::StandInAdOverlay;

constexpr double kPlaceholderFrameBudgetMs = 2.0;

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::shared_ptr<const platform::image::DecodedPicture> picture(std::span<const std::uint8_t> bytes) {
    auto decoded = platform::image::PictureDecoder::decode(bytes);
    if (!decoded) return nullptr;
    return std::make_shared<const platform::image::DecodedPicture>(std::move(decoded.picture));
}

void BM_PlaceholderAdFrame(benchmark::State& state) {
    platform::runtime::Runtime::Services services;
    auto ownedClock = std::make_unique<platform::time::ManualClock>();
    auto* clock = ownedClock.get();
    services.clock = std::move(ownedClock);
    platform::runtime::Runtime runtime(std::move(services));
    runtime.stage().setSize(480, 762);
    platform::runtime::HeadlessHost host(runtime, *clock, platform::runtime::RendererBackend::Software);
    platform::display::DisplayFramework::Settings settings;
    settings.viewport = {0, 0, 480, 762};
    platform::display::DisplayFramework framework(runtime.stage(), settings);
    host.run(1);
    framework.start();
    framework.root()->addChild(std::make_shared<platform::display::Quad>(480, 762, 0x30C050));
    StandInAdMediationExtension ads(runtime, std::make_shared<AdMediationStandInService>(runtime.clock()),
                                    StandInAdOverlay::Pictures{picture(product::embedded::standin_ad_card_png()),
                                                               picture(product::embedded::standin_ad_close_png())});
    ads.start("0123456789abcdef0123456789abcdef", 1);
    ads.interstitial().fetch("InterstitialAd");
    host.run(60);
    ads.interstitial().show("InterstitialAd");
    host.run(3);
    if (ads.placeholder() == nullptr) {
        state.SkipWithError("the placeholder ad never showed");
        framework.dispose();
        return;
    }
    const double cpuStart = processCpuMs();
    for (auto _ : state) host.run(1);
    const double cpuMs = (processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs;
    state.counters["budget_ms"] = kPlaceholderFrameBudgetMs;
    if (cpuMs >= kPlaceholderFrameBudgetMs) state.SkipWithError("a placeholder ad frame costs 2 ms of CPU or more");
    framework.dispose();
}

}  // namespace

BENCHMARK(BM_PlaceholderAdFrame)->Unit(benchmark::kMillisecond)->Iterations(150);

BENCHMARK_MAIN();
