// The achievement trackers' cost per event: one cascade's events (a release, 50 merges with a mama match at
// every fifth, a score notice per merge and a board update per ten) sent on the bus through the packaged rules
// to a game-services manager that drops the reports. The figure is the median cost per event; the budget is
// 20 µs, else the benchmark exits with 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "support/DataWorld.hpp"

namespace {

using core::common::BigInt;
using namespace puzzle::events;

constexpr double kBudgetUs = 20.0;

// One bus message kept ready to send: the event type and its payload, type-erased because each
// kind of event carries a different struct.
struct Sent {
    std::string type;
    std::any data;
};

// Builds the list once, before any timing, so the measured loop only dispatches. It holds 116
// events: 1 release, 50 merges, 10 mama matches, 50 score notices and 5 board updates.
std::vector<Sent> cascade() {
    std::vector<Sent> events;
    events.push_back({std::string(AchievementEvent::ON_TILE_RELEASED), TileReleasedData{2, 1}});
    BigInt score(0);
    for (int k = 1; k <= 50; ++k) {
        // Ordinary merges have size 2. At every fifth, the size alternates between 4 and 3: k = 5
        // gives 3 + 1 = 4, k = 10 gives 3 + 0 = 3.
        const int size = k % 5 == 0 ? 3 + (k / 5) % 2 : 2;
        const BigInt value(1000 * k);
        // The mama match goes out before the merge notice of the same k, and both carry the same
        // size and value.
        if (k % 5 == 0)
            events.push_back(
                {std::string(AchievementEvent::ON_MAMA_MATCH_MADE), MamaMatchMadeData{0, "Stage", k % 6, size, value}});
        events.push_back({std::string(AchievementEvent::ON_ANY_MERGE_MADE),
                          AnyMergeMadeData{0, "Stage", k % 6, size, value, BigInt(1000 * k - 7)}});
        // The score notice carries the running total, not the step: 1000, 3000, 6000 and so on, up
        // to 1275000 after the fiftieth merge.
        score = BigInt::plus(score, value);
        events.push_back({std::string(AchievementEvent::ON_SCORE_INCREASE), ScoreIncreaseData{0, "Stage", score}});
        // The last argument falls by one per update, from 19 at k = 10 to 15 at k = 50.
        if (k % 10 == 0)
            events.push_back(
                {std::string(AchievementEvent::ON_BOARD_UPDATE), LevelAndBoardParams{0, "Stage", false, 20 - k / 10}});
    }
    return events;
}

// The benchmark leaves its results in these three globals for main to print and judge. The library
// may call the function several times while it settles the iteration count, and each call
// overwrites them, so the last one counts.
double medianUsPerEvent = 0;
std::size_t eventsPerCascade = 0;
std::size_t trackers = 0;

void BM_CascadeThroughThePackagedRules(benchmark::State& state) {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/achievements.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto context = std::make_shared<puzzledata_test::MapContext>();
    auto bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
    auto files = std::make_shared<puzzledata_test::FakeFileManager>();
    files->put(std::string(puzzle::connected::AchievementManager::ACHIEVEMENTS_FILE), text.str());
    context->put<core::eventbus::IVelEventBus>(bus);
    context->put<core::assets::fileManager::IFileManager>(files);
    puzzle::connected::AchievementManager manager(context);
    manager.initialize(std::make_shared<services::gameservices::EmptyGameServicesManager>(), nullptr);
    trackers = manager.trackers().size();

    // The report lines are built as in the game; only their writing out is left aside.
    std::size_t lines = 0;
    // The sink holds a reference to the local counter, so the previous sink has to be put back
    // before this function returns.
    const auto previous = platform::trace::Trace::setSink([&lines](std::string_view) { ++lines; });
    const auto events = cascade();
    eventsPerCascade = events.size();
    std::vector<double> perEventUs;
    for (auto _ : state) {
        // One clock reading spans the whole cascade and is divided by the event count, which keeps
        // the cost of reading the clock out of the per-event figure.
        const auto start = std::chrono::steady_clock::now();
        for (const auto& e : events) bus->dispatchDisplayEventWith(e.type, e.data);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        perEventUs.push_back(us / static_cast<double>(events.size()));
        // The library takes seconds here, hence the division of the microseconds by a million.
        state.SetIterationTime(us / 1e6);
    }
    platform::trace::Trace::setSink(previous);
    std::sort(perEventUs.begin(), perEventUs.end());
    // With an even number of samples this is the upper of the two middle ones: of four values, the
    // third. No samples give 0.
    medianUsPerEvent = perEventUs.empty() ? 0 : perEventUs[perEventUs.size() / 2];
    state.counters["us_per_event"] = medianUsPerEvent;
    state.counters["report_lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * events.size()));
    manager.destroy();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_Achievements/CascadeThroughThePackagedRules", BM_CascadeThroughThePackagedRules)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A median of exactly 20 µs still passes.
    const bool over = medianUsPerEvent > kBudgetUs;
    std::printf("\none cascade of %zu events through %zu trackers: %.3f us per event (median; budget %.0f us)%s\n",
                eventsPerCascade, trackers, medianUsPerEvent, kBudgetUs, over ? "   OVER BUDGET" : "");
    // Zero trackers also fail the run: without rules the dispatches would look cheap, and a
    // command-line filter that skips the benchmark leaves the count at 0 too.
    return over || trackers == 0 ? 1 : 0;
}
