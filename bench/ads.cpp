// The ad path's costs. The placeholder frame: a frame of the headless host on SDL's software renderer at
// 480 x 762 with the stand-in's placeholder ad shown (its countdown running) over a plain game, with the embedded
// pictures; cpu_ms is the process's CPU time per frame, and the case fails when it is 2 ms or more. The relay: see
// BM_RelayOneProviderEvent.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/ApplicationContext.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/EmbeddedPictures.hpp"
#include "puzzle/mediation/HeyzapAdMediator.hpp"
#include "services/ads/AdMediatorEvent.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"
#include "services/ads/IHeyzapProvider.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"

namespace {

using platform::ext::standin::AdMediationStandInService;
using platform::ext::standin::StandInAdMediationExtension;
using platform::ext::standin::StandInAdOverlay;

// An exclusive limit: a mean of exactly 2.0 ms already fails the case.
constexpr double kPlaceholderFrameBudgetMs = 2.0;

// CPU time of the whole process, summed over its threads, so time spent sleeping or waiting adds
// nothing. Seconds and nanoseconds are joined into milliseconds: 2 s and 500000 ns give 2000.5.
// Only differences between two calls are of use here.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A failed decode yields a null pointer instead of an error; otherwise the decoded picture is
// moved, not copied, into shared ownership that no holder can write through.
std::shared_ptr<const platform::image::DecodedPicture> picture(std::span<const std::uint8_t> bytes) {
    auto decoded = platform::image::PictureDecoder::decode(bytes);
    if (!decoded) return nullptr;
    return std::make_shared<const platform::image::DecodedPicture>(std::move(decoded.picture));
}

void BM_PlaceholderAdFrame(benchmark::State& state) {
    platform::runtime::Runtime::Services services;
    auto ownedClock = std::make_unique<platform::time::ManualClock>();
    // Taken before the move below, because ownership passes through the services into the runtime
    // while the host still needs the concrete ManualClock. The pointer is valid as long as the
    // runtime lives.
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
    // The service reads the runtime's clock, which is the ManualClock the host was given, so the
    // ad's timing does not hang on how fast the machine runs.
    StandInAdMediationExtension ads(runtime, std::make_shared<AdMediationStandInService>(runtime.clock()),
                                    StandInAdOverlay::Pictures{picture(product::embedded::standin_ad_card_png()),
                                                               picture(product::embedded::standin_ad_close_png())});
    ads.start("0123456789abcdef0123456789abcdef", 1);
    ads.interstitial().fetch("InterstitialAd");
    // Frames have to pass between the fetch and the show for the ad to become ready, and a few
    // more before the overlay is looked for. All of them lie outside the measurement.
    host.run(60);
    ads.interstitial().show("InterstitialAd");
    host.run(3);
    // Without this check a missing overlay would leave the loop measuring the bare game, and the
    // case would pass on a figure that has no ad in it.
    if (ads.placeholder() == nullptr) {
        state.SkipWithError("the placeholder ad never showed");
        framework.dispose();
        return;
    }
    // Read after the warm-up, so set-up, decoding and the first frames are left out. Over 150
    // iterations, 240 ms of CPU would give 1.6 ms per frame, inside the budget.
    const double cpuStart = processCpuMs();
    for (auto _ : state) host.run(1);
    const double cpuMs = (processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuMs;
    state.counters["budget_ms"] = kPlaceholderFrameBudgetMs;
    std::fprintf(stderr, "placeholder frame: %.3f ms of CPU\n", cpuMs);
    // Comes after the counters and the print, so the measured figure still reaches stderr when the
    // case is marked as failed.
    if (cpuMs >= kPlaceholderFrameBudgetMs) state.SkipWithError("a placeholder ad frame costs 2 ms of CPU or more");
    framework.dispose();
}

// The relay: one notification of the extension's interstitial channel through the ad provider and the working
// mediator to a listener on the bus; relay_us is the mean per event, and the case fails at 5 us or more.

/// One channel of the ad-mediation extension that does nothing but send what it is told.
class RelayChannel : public platform::ext::ads::IIncentivizedAdChannel {
public:
    // The overrides are inert; the benchmark drives the channel only through the dispatchEvent it
    // inherits.
    void fetch(const std::optional<std::string>&) override {}
    [[nodiscard]] bool isAvailable(const std::optional<std::string>&) const override { return false; }
    void show(const std::optional<std::string>&) override {}
    void setUserIdentifier(const std::string&) override {}
};

// Hands the provider its two channels by reference. They are public members so that the benchmark
// can dispatch on the very object the provider was given, and they live as long as the extension.
class RelayExtension : public platform::ext::ads::IAdMediationExtension {
public:
    [[nodiscard]] bool isSupported() const override { return true; }
    void start(const std::string&, int) override {}
    [[nodiscard]] platform::ext::ads::IAdChannel& interstitial() override { return interstitial_; }
    [[nodiscard]] platform::ext::ads::IIncentivizedAdChannel& incentivized() override { return incentivized_; }
    RelayChannel interstitial_;
    RelayChannel incentivized_;
};

class RelayRealizations : public core::IRealizationProvider {
public:
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        // An unknown name gives an empty std::any, not an exception, so a caller has to test for a
        // value.
        const auto it = realizations_.find(std::string(name));
        return it == realizations_.end() ? std::any{} : it->second;
    }
    void addRealization(std::string_view name, std::any realization) override {
        // Adding under a name that is already present replaces the earlier realization.
        realizations_[std::string(name)] = std::move(realization);
    }
    void clear() override { realizations_.clear(); }

private:
    std::map<std::string, std::any> realizations_;
};

constexpr double kRelayBudgetUs = 5.0;
constexpr int kRelays = 20000;

void BM_RelayOneProviderEvent(benchmark::State& state) {
    // The mediator's trace line per event is built but not printed, or the figures would measure the terminal.
    const auto previousSink = platform::trace::Trace::setSink([](std::string_view) {});
    auto extension = std::make_shared<RelayExtension>();
    auto provider = std::make_shared<services::ads::AdsProviderHeyzapMobileImpl>("0123456789abcdef0123456789abcdef",
                                                                                 false, extension);
    auto context = std::make_shared<core::ApplicationContext>();
    auto realizations = std::make_shared<RelayRealizations>();
    auto bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
    auto analytics = std::make_shared<services::analytics::EmptyAnalyticsManager>();
    // Each pointer is converted to its interface type before it is stored, because std::any_cast
    // matches the exact stored type: a shared_ptr to EventBusProxy could not be read back as a
    // shared_ptr to IVelEventBus.
    realizations->addRealization(core::eventbus::IVelEventBus::kQualifiedName,
                                 std::shared_ptr<core::eventbus::IVelEventBus>(bus));
    realizations->addRealization(services::analytics::IAnalyticManager::kQualifiedName,
                                 std::shared_ptr<services::analytics::IAnalyticManager>(analytics));
    realizations->addRealization(services::ads::IHeyzapProvider::kQualifiedName,
                                 std::shared_ptr<services::ads::IHeyzapProvider>(provider));
    context->setRealizationProvider(realizations);
    // Built only once the context has its provider with all three realizations registered.
    puzzle::mediation::HeyzapAdMediator mediator(context);
    int heard = 0;
    bus->addEventListener(services::ads::AdMediatorEvent::EVENT_AD_CLICKED,
                          [&heard](platform::events::Event&) { ++heard; });
    double relayMeanUs = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kRelays; ++i) {
            // A new event is built for each relay inside the timed stretch, so its two strings are
            // part of the cost reported.
            platform::ext::ads::AdMediationEvent click(std::string(platform::ext::ads::IAdChannel::DID_CLICK),
                                                       std::string("InterstitialAd"));
            extension->interstitial_.dispatchEvent(click);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        // Keeps the slowest batch, not the mean of all batches. A batch of 40 ms gives 0.04 * 1e6
        // / 20000 = 2 us per event; the line below hands the library the same value in seconds.
        relayMeanUs = std::max(relayMeanUs, took.count() * 1e6 / kRelays);
        state.SetIterationTime(took.count() / kRelays);
    }
    state.counters["relay_us"] = relayMeanUs;
    state.counters["budget_us"] = kRelayBudgetUs;
    // Five iterations must deliver 5 * 20000 = 100000 clicks. The count is tested before the time,
    // since a relay that drops events would look fast.
    if (heard != kRelays * static_cast<int>(state.iterations()))
        state.SkipWithError("an event was not relayed");
    else if (relayMeanUs >= kRelayBudgetUs)
        state.SkipWithError("relaying one provider event costs 5 us or more");
    // The mediator goes before the provider it listens to, and the old trace sink returns last, so
    // traces written during the teardown stay silent too.
    mediator.destroy();
    provider->destroy();
    platform::trace::Trace::setSink(previousSink);
}

}  // namespace

// The fixed count keeps the library from choosing its own, so every run measures the same 150
// frames after the warm-up.
BENCHMARK(BM_PlaceholderAdFrame)->Unit(benchmark::kMillisecond)->Iterations(150);
// Manual time makes the library report the per-event value given to SetIterationTime instead of
// the length of a whole batch.
BENCHMARK(BM_RelayOneProviderEvent)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

BENCHMARK_MAIN();
