// The analytics SDK under a burst: 100 reports made in one frame through the facade, then delivered over https
// to the loopback collector while frames run every 16 ms on the real clock. The figures are the frame thread's
// cost of one report (budget 50 us, the mean), the longest frame while the queue drains (budget 35 ms: the
// background tick's 30 ms plus one action), and the events delivered per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/files/PrivateFiles.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/Events.hpp"
#include "support/kit/CollectorFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using services::analytics::sdk::Events;
using services::analytics::sdk::EventsBase;

constexpr int kReports = 100;
constexpr double kReportBudgetUs = 50.0;
constexpr double kFrameBudgetMs = 35.0;

// The figures of one run. If delivery misses its deadline, delivered stays false and
// eventsPerSecond stays 0, while the report and frame times remain valid.
struct Figures {
    double meanReportUs = 0;
    double longestReportUs = 0;
    double longestFrameMs = 0;
    double eventsPerSecond = 0;
    bool delivered = false;
};

// Performs one complete run with a new runtime and an empty folder. The server and the collector
// are shared by all runs, so whatever the collector has already accepted must be told apart from
// this run's events.
Figures runOnce(kit::KitServer& server, const kit::CollectorFake& collector, const fs::path& folder) {
    fs::remove_all(folder);
    Figures figures;
    {
        // The inner scope ends the runtime and its services before the folder beneath them is
        // deleted.
        platform::runtime::Runtime::Services services;
        services.clock = std::make_unique<platform::time::SystemClock>();
        services.http = std::make_unique<platform::net::CurlHttpTransport>(
            platform::net::HttpLimits{.connectTimeoutMs = 5000, .totalTimeoutMs = 10000}, server.authorityPem());
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(folder);
        platform::runtime::Runtime runtime(std::move(services));

        services::analytics::Settings settings = services::analytics::Settings::Default();
        settings.flushTime = 5;
        // The collector's list grows from run to run. Its length is noted before the SDK starts,
        // so that everything this run delivers lies beyond that position.
        const std::size_t before = collector.accepted().size();
        Events::initialize(runtime, services::analytics::SessionInfo("1.0.0", "APP", "HOST"), nullptr, std::nullopt,
                           collector.baseUrl(server), nullptr, settings);

        // The delivery rate and the deadline both count from here, so the time spent making the
        // reports is included in them.
        const auto start = Clock::now();
        double totalUs = 0;
        for (int i = 0; i < kReports; ++i) {
            // The timed span includes building the property list and its strings, as a caller on
            // the frame thread would pay for them too.
            const auto t0 = Clock::now();
            (void)Events::track().customEvent("BenchEvent", true,
                                              {{"Index", i}, {"Level", "L" + std::to_string(i % 7)}});
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            totalUs += us;
            figures.longestReportUs = std::max(figures.longestReportUs, us);
        }
        figures.meanReportUs = totalUs / kReports;

        // The reports and the watcher's first "EnvironmentChanged".
        const std::size_t expected = kReports + 1;
        // The 30 s bound keeps a stalled delivery from hanging the benchmark; the run then ends
        // with delivered false.
        const auto deadline = start + 30s;
        while (Clock::now() < deadline) {
            const auto frame = Clock::now();
            // Only the pump is timed. Copying the collector's list and building the set below are
            // the benchmark's own work and stay out of the frame figure.
            runtime.pumpFrame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frame).count();
            figures.longestFrameMs = std::max(figures.longestFrameMs, ms);
            const auto accepted = collector.accepted();
            // Entries are counted as distinct strings, so an event accepted twice cannot stand in
            // for one that is still missing.
            const std::set<std::string> distinct(accepted.begin() + static_cast<std::ptrdiff_t>(before),
                                                 accepted.end());
            if (distinct.size() >= expected) {
                figures.delivered = true;
                break;
            }
            // The wait is measured from the start of the frame: one that took 5 ms sleeps about 11
            // ms more, and one that took over 16 ms is followed by the next at once.
            std::this_thread::sleep_until(frame + 16ms);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // For example, 101 events in 2 seconds make 50.5 per second.
        figures.eventsPerSecond = figures.delivered ? static_cast<double>(expected) / seconds : 0;
        // The SDK is reached through static calls and was given this runtime, so it is reset while
        // the runtime still exists; the next run then initializes it afresh.
        EventsBase::resetForTests();
    }
    fs::remove_all(folder);
    return figures;
}

// A benchmark function receives only its state, so main hands over the server and the collector
// through these pointers. Both must be set before the benchmarks run.
kit::KitServer* server = nullptr;
kit::CollectorFake* collector = nullptr;
// Each figure is the worst seen over all runs, so the values printed together may come from
// different runs.
Figures worst;
int undelivered = 0;

void BM_HundredReportsDelivered(benchmark::State& state) {
    const fs::path folder = fs::path(SOLIVA_BENCH_DATA_DIR) / "analytics_delivery";
    for (auto _ : state) {
        const Figures f = runOnce(*server, *collector, folder);
        worst.meanReportUs = std::max(worst.meanReportUs, f.meanReportUs);
        worst.longestReportUs = std::max(worst.longestReportUs, f.longestReportUs);
        worst.longestFrameMs = std::max(worst.longestFrameMs, f.longestFrameMs);
        // For the rate the worst is the lowest. A stored 0 means that there is no figure yet, so
        // the first run's rate is taken as it is instead of losing to the 0.
        worst.eventsPerSecond =
            worst.eventsPerSecond == 0 ? f.eventsPerSecond : std::min(worst.eventsPerSecond, f.eventsPerSecond);
        if (!f.delivered) ++undelivered;
        // The time given to the library is the mean cost of one report, so its time column shows
        // that and not the seconds the delivery took.
        state.SetIterationTime(f.meanReportUs / 1e6);
    }
    state.counters["report_us"] = worst.meanReportUs;
    state.counters["longest_frame_ms"] = worst.longestFrameMs;
    state.counters["events_per_s"] = worst.eventsPerSecond;
}

}  // namespace

// The server and the collector are locals here and outlive the benchmark run that uses them
// through the pointers.
int main(int argc, char** argv) {
    // The SDK's log lines would swamp the figures.
    platform::trace::Trace::setSink([](std::string_view) {});
    kit::KitServer kitServer;
    if (!kitServer.ok()) {
        std::printf("the kit server did not start\n");
        return 1;
    }
    kit::CollectorFake collectorFake;
    collectorFake.mountOn(kitServer);
    server = &kitServer;
    collector = &collectorFake;

    // The iteration count is fixed because the library otherwise adds iterations until the
    // reported time is long enough. With microseconds reported for a run that takes far longer,
    // that would mean a great many deliveries.
    benchmark::RegisterBenchmark("BM_AnalyticsDelivery/HundredReportsDelivered", BM_HundredReportsDelivered)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The two limits differ at the edge: a mean of exactly 50 us is over budget, while a frame of
    // exactly 35 ms is not.
    const bool reportOver = worst.meanReportUs >= kReportBudgetUs;
    const bool frameOver = worst.longestFrameMs > kFrameBudgetMs;
    std::printf("\none report on the frame thread: mean %.2f us, longest %.2f us (budget %.0f us for the mean)%s\n",
                worst.meanReportUs, worst.longestReportUs, kReportBudgetUs, reportOver ? "   OVER BUDGET" : "");
    std::printf("longest frame while draining: %.3f ms (budget %.0f ms)%s\n", worst.longestFrameMs, kFrameBudgetMs,
                frameOver ? "   OVER BUDGET" : "");
    std::printf("delivered: %.1f events per second (slowest run)\n", worst.eventsPerSecond);
    if (undelivered > 0) std::printf("%d runs did not deliver every event within 30 s\n", undelivered);
    // A single undelivered run fails the benchmark even when both times are within budget.
    return reportOver || frameOver || undelivered > 0 ? 1 : 0;
}
